/*
 * Turns variables into named entries that can be read and written as text. The typed overloads
 * wrap a reference to the caller's variable in a getter and, where writing is allowed, a setter
 * that parses the text first; both end up in entries_, where find looks them up. The callbacks
 * work on the live variable, not on a copy, so it must outlive the table.
 */
#include "platform/fields.h"

#include <charconv>

#include "platform/object.h"

namespace eng {

namespace {
// The shortest text that reads back to exactly `v` (std::to_chars without a precision).
template <class F>
std::string shortest(F v) {
    // A double needs at most 24 characters this way, as in -1.7976931348623157e+308, so the
    // conversion cannot run out of room and r.ec needs no check.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

FieldValue FieldTable::number(double v) {
    return {shortest(v), true, v};
}

// The text is made from the float itself: 0.1f gives "0.1", while its widened number is about
// 0.10000000149. The last true marks the value as single, so a comparison knows to allow for that.
FieldValue FieldTable::number(float v) {
    return {shortest(v), true, static_cast<double>(v), true};
}

std::string FieldTable::vectorText(Vec3 v) {
    return "(" + shortest(v.x) + ", " + shortest(v.y) + ", " + shortest(v.z) + ")";
}

FieldValue FieldTable::boolean(bool v) {
    return {v ? "true" : "false", true, v ? 1.0 : 0.0};
}

// Matches exactly and with regard to case, so "True" is refused. On failure `out` is left alone,
// which lets the bool setter pass its live field directly.
std::string FieldTable::parseBool(std::string_view s, bool& out) {
    if (s == "true" || s == "1") {
        out = true;
        return {};
    }
    if (s == "false" || s == "0") {
        out = false;
        return {};
    }
    return "expected true or false, got \"" + std::string(s) + "\"";
}

FieldValue FieldTable::refValue(const GameObject* o) {
    if (o == nullptr)
        return {"null", false, 0};
    return {o->path(), false, 0};
}

// Goes through the owning object, so two components of one object read as the same path.
FieldValue FieldTable::refValue(const Component* c) {
    if (c == nullptr)
        return {"null", false, 0};
    return refValue(c->gameObject());
}

void FieldTable::add(std::string name, Getter get, Setter set) {
    entries_.push_back({std::move(name), std::move(get), std::move(set), {}});
}

void FieldTable::addArray(std::string name, Getter get, Setter set, Size size) {
    entries_.push_back({std::move(name), std::move(get), std::move(set), std::move(size)});
}

// Shared by the scalar number types. Capturing the reference `v` binds the closure to the caller's
// variable, not to this function's parameter, so it stays valid after the return.
template <class T>
static void addNumber(FieldTable& t, std::string name, T& v) {
    t.add(
        std::move(name), [&v](std::size_t) { return FieldTable::number(v); },
        [&v](std::size_t, std::string_view s) {
            // Parsed into a local because "12abc" stores 12 before the leftover text is reported
            // as an error; the field must keep its old value then. For an integer field the cast
            // drops the fraction: "2.9" stores 2.
            double d = 0;
            std::string err = FieldTable::parseDouble(s, d);
            if (err.empty())
                v = static_cast<T>(d);
            return err;
        });
}

void FieldTable::add(std::string name, bool& v) {
    add(
        std::move(name), [&v](std::size_t) { return boolean(v); },
        [&v](std::size_t, std::string_view s) { return parseBool(s, v); });
}
void FieldTable::add(std::string name, std::int32_t& v) {
    addNumber(*this, std::move(name), v);
}
void FieldTable::add(std::string name, std::int64_t& v) {
    addNumber(*this, std::move(name), v);
}
void FieldTable::add(std::string name, float& v) {
    addNumber(*this, std::move(name), v);
}
void FieldTable::add(std::string name, double& v) {
    addNumber(*this, std::move(name), v);
}

void FieldTable::add(std::string name, Vec3& v) {
    // The whole vector is read-only text; writes go through the axis entries. `name` is copied
    // here, not moved, because the loop below still builds the axis names from it.
    add(name, [&v](std::size_t) { return FieldValue{vectorText(v), false, 0}; }, {});
    const char* axes[] = {".x", ".y", ".z"};
    for (int i = 0; i < 3; ++i) addNumber(*this, name + axes[i], v[i]);
}

// Only the axes are registered: a field "pos" is found as "pos.x" and "pos.y", but not as "pos".
void FieldTable::add(std::string name, Vec2& v) {
    const char* axes[] = {".x", ".y"};
    for (int i = 0; i < 2; ++i) addNumber(*this, name + axes[i], v[i]);
}

void FieldTable::add(std::string name, std::string& v) {
    add(
        std::move(name),
        [&v](std::size_t) {
            return FieldValue{v, false, 0};
        },
        [&v](std::size_t, std::string_view s) {
            v.assign(s);
            return std::string();
        });
}

void FieldTable::add(std::string name, std::vector<bool>& v) {
    addArray(
        std::move(name), [&v](std::size_t i) { return boolean(v[i]); },
        [&v](std::size_t i, std::string_view s) {
            // An element of std::vector<bool> is a proxy, not a bool, so it cannot bind to
            // parseBool's bool& and needs this local.
            bool b = false;
            std::string err = parseBool(s, b);
            if (err.empty())
                v[i] = b;
            return err;
        },
        [&v] { return v.size(); });
}

// The array counterpart of addNumber. The index is not checked here or in the other array entries,
// so a caller must keep it below what the entry's size callback returns at that moment.
template <class T>
static void addNumberArray(FieldTable& t, std::string name, std::vector<T>& v) {
    t.addArray(
        std::move(name), [&v](std::size_t i) { return FieldTable::number(v[i]); },
        [&v](std::size_t i, std::string_view s) {
            double d = 0;
            std::string err = FieldTable::parseDouble(s, d);
            if (err.empty())
                v[i] = static_cast<T>(d);
            return err;
        },
        [&v] { return v.size(); });
}

void FieldTable::add(std::string name, std::vector<std::int32_t>& v) {
    addNumberArray(*this, std::move(name), v);
}
void FieldTable::add(std::string name, std::vector<float>& v) {
    addNumberArray(*this, std::move(name), v);
}

void FieldTable::add(std::string name, std::vector<std::string>& v) {
    addArray(
        std::move(name),
        [&v](std::size_t i) {
            return FieldValue{v[i], false, 0};
        },
        [&v](std::size_t i, std::string_view s) {
            v[i].assign(s);
            return std::string();
        },
        [&v] { return v.size(); });
}

void FieldTable::addRef(std::string name, GameObject*& v) {
    add(std::move(name), [&v](std::size_t) { return refValue(v); }, {});
}

void FieldTable::addRefs(std::string name, std::vector<GameObject*>& v) {
    addArray(
        std::move(name), [&v](std::size_t i) { return refValue(v[i]); }, {},
        [&v] { return v.size(); });
}

// A linear search in which the first of two equal names wins. The pointer leads into entries_, so
// a later add may invalidate it.
const FieldTable::Entry* FieldTable::find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

}  // namespace eng
