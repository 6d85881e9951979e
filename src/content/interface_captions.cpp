/*
 * Keeps a list of labels with two wordings each and polls the language every update, touching the
 * labels only when it differs from the one last written.
 */
#include "content/interface_captions.h"

#include "platform/fields.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily::content {

// Stores the label's address and the bare string pointers, so all three must outlive this object.
// Add captions before the first update, which picks their language.
void InterfaceCaptions::add(eng::Text& text, const char* english, const char* chinese) {
    captions_.push_back({&text, english, chinese});
    text.setText(english);
}

bool inChinese(const Variable_Manager* vm) {
    return vm != nullptr && vm->screenRes != nullptr &&
           vm->screenRes->languageDefault == ScreenResolutions::kChinese;
}

std::int32_t InterfaceCaptions::language() const {
    return inChinese(varManager) ? ScreenResolutions::kChinese : ScreenResolutions::kEnglish;
}

void InterfaceCaptions::start() {
    update();
}

void InterfaceCaptions::update() {
    const std::int32_t lang = language();
    if (lang == shownLanguage)
        return;
    shownLanguage = lang;
    for (const Caption& c : captions_)
        c.text->setText(lang == ScreenResolutions::kChinese ? c.chinese : c.english);
}

void InterfaceCaptions::describe(eng::FieldTable& t) {
    t.addRef("varManager", varManager);
    t.add("shownLanguage", shownLanguage);
}

}  // namespace lily::content
