// Field exposure: every behaviour lists its fields by their design names, so the automation
// driver can read and write them by path ("MainControl.scoreVal",
// "MainControl.crocsUnderwaterSet[0]"). Tables are built on demand by the driver, never inside a
// frame.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"

namespace eng {

class GameObject;
class Component;

// A field's value as text, with a numeric reading where it has one. Numbers print as the
// shortest text that reads back to the same value; a single-precision value prints (and
// compares) at its own precision, so a printed value pasted back compares equal.
struct FieldValue {
    std::string text;
    bool numeric = false;
    double number = 0.0;
    bool single = false;  // the value is a float: compare at float precision
};

class FieldTable {
  public:
    using Getter = std::function<FieldValue(std::size_t index)>;
    // Returns an empty string on success, else what was wrong with the value.
    using Setter = std::function<std::string(std::size_t index, std::string_view value)>;
    using Size = std::function<std::size_t()>;

    struct Entry {
        std::string name;
        Getter get;
        Setter set;  // empty: read-only
        Size size;   // empty: a scalar
    };

    void add(std::string name, bool& v);
    void add(std::string name, std::int32_t& v);
    void add(std::string name, std::int64_t& v);
    void add(std::string name, float& v);
    void add(std::string name, double& v);
    void add(std::string name, Vec3& v);  // also reachable as name.x, name.y, name.z
    void add(std::string name, Vec2& v);
    void add(std::string name, std::string& v);
    void add(std::string name, std::vector<bool>& v);
    void add(std::string name, std::vector<std::int32_t>& v);
    void add(std::string name, std::vector<float>& v);
    void add(std::string name, std::vector<std::string>& v);
    // A reference to a scene object or component: reads as its object's path, or "null".
    void addRef(std::string name, GameObject*& v);
    template <class T>
    void addRef(std::string name, T*& v) {
        add(std::move(name),
            [&v](std::size_t) { return refValue(static_cast<const Component*>(v)); }, {});
    }
    template <class T>
    void addRefs(std::string name, std::vector<T*>& v) {
        addArray(
            std::move(name),
            [&v](std::size_t i) { return refValue(static_cast<const Component*>(v[i])); }, {},
            [&v] { return v.size(); });
    }
    void addRefs(std::string name, std::vector<GameObject*>& v);

    void add(std::string name, Getter get, Setter set);
    void addArray(std::string name, Getter get, Setter set, Size size);

    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

    static FieldValue refValue(const Component* c);
    static FieldValue refValue(const GameObject* o);
    static FieldValue number(double v);
    static FieldValue number(float v);
    template <class Int>
    requires std::is_integral_v<Int>
    static FieldValue number(Int v) { return number(static_cast<double>(v)); }
    static FieldValue boolean(bool v);
    // "(x, y, z)", each axis as the shortest text that reads back to it.
    static std::string vectorText(Vec3 v);
    static std::string parseBool(std::string_view s, bool& out);
    // The whole text as a number; empty on success, else what was wrong. Inline, so readers of
    // texts that need no field table (the script parser) share it.
    static std::string parseDouble(std::string_view s, double& out) {
        const char* b = s.data();
        const char* e = s.data() + s.size();
        auto r = std::from_chars(b, e, out);
        if (r.ec != std::errc() || r.ptr != e)
            return "expected a number, got \"" + std::string(s) + "\"";
        return {};
    }

  private:
    std::vector<Entry> entries_;
};

}  // namespace eng
