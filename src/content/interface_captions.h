// Captions of the interface that name what a value is ("SCORE", "BEST") or what a control does
// ("SKIP"): each has its English and its Chinese text, and shows the one of the language the
// game is in, rewritten only when the language changes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace lily {
class Variable_Manager;
}

namespace lily::content {

// Whether the game speaks Chinese: the language of its texts, as the screen settings hold it.
bool inChinese(const Variable_Manager* vm);

class InterfaceCaptions : public eng::Behaviour {
  public:
    const char* typeName() const override { return "InterfaceCaptions"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void update() override;

    Variable_Manager* varManager = nullptr;  // its screenRes gives the language
    std::int32_t shownLanguage = 0;          // 0 until the first captions are written

    void add(eng::Text& text, const char* english, const char* chinese);

  private:
    struct Caption {
        eng::Text* text;
        const char* english;
        const char* chinese;
    };
    std::int32_t language() const;
    std::vector<Caption> captions_;
};

}  // namespace lily::content
