// The nine numeric fields take digits and backspace only; the file-name
// fields take anything.
#include "FormFixture.h"

namespace {

using desktop::Key;

TEST_F(FormTest, NumericFieldsTakeDigitsAndBackspaceOnly) {
  for (vcl::TEdit* field : {form->ebSiteCol, form->ebHistCol, form->ebBehCol, form->ebInLength,
                            form->ebICD3HistCol, form->ebICD3BehCol, form->ebConversion,
                            form->ebFlagsCol, form->ebOutLength}) {
    SCOPED_TRACE(field->Name());
    // Of these nine characters only 1, 2 and 3 may stay, so the text is "123"; the keys pressed
    // next must leave it unchanged.
    desktop::Type(field, "1a-2 .+x3");
    for (Key key : {Key::Tab, Key::Return, Key::Escape}) desktop::Press(field, key);
    desktop::PressCtrl(field, 'V');
    EXPECT_EQ(field->Text(), "123");
    desktop::Press(field, Key::Backspace);
    EXPECT_EQ(field->Text(), "12");
  }
}

TEST_F(FormTest, ValidIntKeepsOnlyDigitsAndBackspace) {
  // The counter is an int because a signed char could never reach 128 and the loop would not end.
  for (int code = -128; code < 128; ++code) {
    char key = char(code);
    form->ValidInt(form->ebSiteCol, key);
    bool kept = (code >= '0' && code <= '9') || code == 8;
    // ValidInt changes the key in place: '5' (53) stays 53, while 'a' (97) becomes 0.
    EXPECT_EQ(key, kept ? char(code) : 0) << code;
  }
}

TEST_F(FormTest, FileNameFieldsTakeAnyCharacter) {
  for (vcl::TEdit* field : {form->ebInputFile, form->ebOutputFile, form->ebReportFile}) {
    // A numeric field would keep just the "1" of this text.
    desktop::Type(field, "a-1 .b");
    EXPECT_EQ(field->Text(), "a-1 .b");
  }
}

}  // namespace
