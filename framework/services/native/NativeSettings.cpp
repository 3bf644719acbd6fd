/*
 * Loads the desktop settings from YAML, keeps one shared copy, and builds the addresses that links
 * open. Get fills that copy on first use, Override puts other settings in its place, and FromYaml
 * parses a text without touching it. The VisitFields methods give the YAML keys, so a key renamed
 * here must be renamed in the authored text too.
 */
#include "framework/services/native/NativeSettings.hpp"

#include <optional>

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::framework::services {

void NativeSettings::Links::VisitFields(engine::FieldVisitor& v) {
    v.Field("store", store);
    v.Field("review", review);
    v.Field("twitter", twitter);
    v.Field("facebook", facebook);
    v.Field("instagram", instagram);
    v.Field("youtube", youtube);
    v.Field("mail", mail);
}

void NativeSettings::Notices::VisitFields(engine::FieldVisitor& v) {
    v.Field("showOnScreen", showOnScreen);
    v.Field("title", title);
    v.Field("alertDialog", alertDialog);
}

void NativeSettings::VisitFields(engine::FieldVisitor& v) {
    v.Field("links", links);
    v.Field("notices", notices);
}

namespace {
// Empty until Get or Override first stores something; an Override made before the first Get means
// the YAML resource is not read.
std::optional<NativeSettings>& Current() {
    static std::optional<NativeSettings> s;
    return s;
}
NativeSettings Read(const engine::DataDocument& doc) {
    NativeSettings s;
    engine::FieldReader::Read(doc.root(), s);
    return s;
}

// "a b&c" becomes "a%20b%26c"; a multi-byte UTF-8 character becomes one %XX group per byte.
std::string Encode(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : value) {
        // Unsigned, because a negative char would shift to a negative index into hex.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view key, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the key cannot loop
    // forever.
    for (size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value.size())
        text.replace(at, key.size(), value);
}
}  // namespace

NativeSettings NativeSettings::FromYaml(std::string_view text, const std::string& label) {
    return Read(engine::DataDocument::FromYamlText(text, label));
}

const NativeSettings& NativeSettings::Get() {
    auto& s = Current();
    if (!s) {
        if (engine::Resources::Find("Settings", "settings.native", ".yaml"))
            s = Read(engine::Resources::LoadYaml("Settings", "settings.native"));
        else
            s = NativeSettings();
    }
    return *s;
}

void NativeSettings::Override(const NativeSettings& s) { Current() = s; }

std::string NativeSettings::Fill(const std::string& pattern, const std::string& id, const std::string& name,
                                 const std::string& package) {
    std::string out = pattern;
    // Encoded first, so a value holding "{name}" is not filled in again.
    const std::string encodedId = Encode(id), encodedName = Encode(name), encodedPackage = Encode(package);
    // Keys first become marks, and the values go in afterwards. Encode writes byte 1 as "%01", so
    // no inserted value can hold a mark that a later pass would replace. The digit is joined at
    // run time because "\x010" in one literal would read as a single longer escape.
    std::string marker = "\x01";
    ReplaceAll(out, "{id}", marker + "0");
    ReplaceAll(out, "{name}", marker + "1");
    ReplaceAll(out, "{package}", marker + "2");
    ReplaceAll(out, marker + "0", encodedId);
    ReplaceAll(out, marker + "1", encodedName);
    ReplaceAll(out, marker + "2", encodedPackage);
    return out;
}

}  // namespace vantor::framework::services
