#include "persist/save_dump.h"

#include <ostream>
#include <set>
#include <string>

#include "persist/encryptor_decryptor.h"
#include "persist/save_codec.h"
#include "persist/save_entries.h"
#include "platform/key_value_store.h"
#include "platform/utf16.h"

namespace lily {

namespace {

// The decoded form of an unscrambled value; a value that does not fit its encoding is shown as
// it is stored, with the reason, so a damaged entry is visible rather than hidden.
std::string decoded(const SaveEntry& e, std::u16string_view text, std::u16string_view ownName) {
    const std::string plain = eng::toUtf8(text);
    switch (e.encoding) {
        case EntryEncoding::Integer:
            if (auto v = decodeInt64(text))
                return std::to_string(*v);
            return plain + "   (not an integer)";
        case EntryEncoding::Float:
            if (auto v = decodeFloat(text))
                return eng::toUtf8(encodeFloat(*v));
            return plain + "   (not a float)";
        case EntryEncoding::Flag:
            if (text == u"True" || text == u"False")
                return plain;
            return plain + "   (reads as False)";
        case EntryEncoding::Date:
            if (decodeDate(text))
                return plain;
            return plain + "   (not a date)";
        case EntryEncoding::OwnName:
            // The value is the entry's own scrambled name: shown unscrambled, it is the name.
            if (text == ownName)
                return plain;
            return plain + "   (not the entry's own name)";
        case EntryEncoding::LabelText:
        case EntryEncoding::FlagList:
            break;
    }
    return plain;
}

}  // namespace

void dumpSave(eng::KeyValueStore& store, std::int32_t standardKey, std::ostream& out) {
    std::set<std::u16string> known;
    auto line = [&out](std::u16string_view name, const std::string* value) {
        out << eng::toUtf8(name);
        if (value != nullptr) {
            out << " = " << *value << "\n";
        } else {
            out << " is absent\n";
        }
    };

    known.insert(std::u16string(kSavedDataName));
    if (store.has(kSavedDataName)) {
        const std::string v = eng::toUtf8(store.get(kSavedDataName));
        line(kSavedDataName, &v);
    } else {
        line(kSavedDataName, nullptr);
    }

    const std::u16string keyName = EncryptorDecryptor::EncryptDecrypt(standardKey, kSavedKeyName);
    known.insert(keyName);
    std::optional<std::int32_t> key;
    if (store.has(keyName)) {
        const std::u16string text =
            EncryptorDecryptor::EncryptDecrypt(standardKey, store.get(keyName));
        key = decodeInt32(text);
        const std::string v =
            eng::toUtf8(text) + (key ? "" : "   (not a number: no other entry can be read)");
        line(kSavedKeyName, &v);
    } else {
        line(kSavedKeyName, nullptr);
    }

    for (const SaveEntry& e : kSaveEntries) {
        if (!key) {
            line(e.logicalName, nullptr);
            continue;
        }
        const std::u16string name = EncryptorDecryptor::EncryptDecrypt(*key, e.logicalName);
        known.insert(name);
        if (!store.has(name)) {
            line(e.logicalName, nullptr);
            continue;
        }
        const std::u16string text = EncryptorDecryptor::EncryptDecrypt(*key, store.get(name));
        const std::string v = decoded(e, text, e.logicalName);
        line(e.logicalName, &v);
    }

    std::size_t others = 0;
    store.forEach([&](std::u16string_view name, std::u16string_view) {
        if (known.count(std::u16string(name)) == 0)
            ++others;
    });
    if (others > 0) {
        out << "# " << others << (others == 1 ? " other entry" : " other entries")
            << " under no name of the current key (written before a reset)\n";
    }
}

}  // namespace lily
