#include "platform/control.h"

#include <gtest/gtest.h>

namespace kavrel::platform {
namespace {

Control editField() {
    return Control(ControlTemplate{1, ControlKind::Edit, "", 0, 0, 10, 10});
}

TEST(EditUndo, ClearKeepsTheTextForUndoAndUndoExchanges) {
    Control c = editField();
    c.setText("5");
    EXPECT_FALSE(c.canUndo());
    c.select(0, 0xFFFF);
    c.clearSelection();
    EXPECT_EQ(c.text(), "");
    EXPECT_EQ(c.undoText(), "5");
    c.undo();
    EXPECT_EQ(c.text(), "5");
    c.undo();
    EXPECT_EQ(c.text(), "");
    c.undo();
    EXPECT_EQ(c.text(), "5");
}

TEST(EditUndo, WritingDropsTheUndoText) {
    Control c = editField();
    c.setText("old");
    c.select(0, 0xFFFF);
    c.clearSelection();
    c.setText("new");
    c.undo();
    EXPECT_EQ(c.text(), "new");
}

TEST(EditUndo, ClearingAnEmptyFieldChangesNothing) {
    Control c = editField();
    c.setText("kept");
    c.select(0, 0xFFFF);
    c.clearSelection();  // undo text "kept"
    c.select(0, 0xFFFF);
    c.clearSelection();  // empty: nothing happens, the undo text stays
    c.undo();
    EXPECT_EQ(c.text(), "kept");
}

TEST(EditUndo, DeletesOnlyTheSelectedPart) {
    Control c = editField();
    c.setText("12345");
    c.select(1, 3);
    c.clearSelection();
    EXPECT_EQ(c.text(), "145");
    c.undo();
    EXPECT_EQ(c.text(), "12345");
}

TEST(EditUndo, APersonsRunOfEditsIsUndoneAsOne) {
    Control c = editField();
    c.setText("12");
    c.edit("123");
    c.edit("1234");
    EXPECT_EQ(c.undoText(), "12");
    c.undo();
    EXPECT_EQ(c.text(), "12");
    c.undo();
    EXPECT_EQ(c.text(), "1234");
    // After an undo a new run starts from the text as it then is.
    c.edit("12345");
    c.undo();
    EXPECT_EQ(c.text(), "1234");
    // The program's write ends the run and drops the undo text.
    c.edit("x");
    c.setText("written");
    c.undo();
    EXPECT_EQ(c.text(), "written");
}

TEST(List, KeepsInsertionOrderAndMarks) {
    Control list(ControlTemplate{2, ControlKind::ListBox, "", 0, 0, 10, 10});
    list.addString("b");
    list.addString("a");
    list.insertString(0, "c");
    list.insertString(99, "d");
    EXPECT_EQ(platform::entryTexts(list.items()), (std::vector<std::string>{"c", "b", "a", "d"}));
    list.selectItemRange(true, 0, 99);
    EXPECT_TRUE(list.isItemSelected(3));
    list.resetContent();
    EXPECT_EQ(list.count(), 0u);
}

TEST(List, FindsAPrefixRegardlessOfCase) {
    Control combo(ControlTemplate{3, ControlKind::ComboBox, "", 0, 0, 10, 10});
    combo.addString("1+2");
    combo.addString("Alpha*2");
    EXPECT_EQ(combo.findPrefix("1"), 0);
    EXPECT_EQ(combo.findPrefix("ALP"), 1);
    EXPECT_EQ(combo.findPrefix("1+23"), -1);
    EXPECT_EQ(combo.findPrefix(""), 0);
}

}  // namespace
}  // namespace kavrel::platform
