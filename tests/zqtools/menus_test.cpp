// Menu command state through real menus: checked and selectable items in a menu bar and its
// pop-up, commands the menu does not have, and enabling and graying.
#include "zqtools.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    UINT id;
    UINT flags;
    SHORT checked;
    SHORT selectable;
};

// A bar with one pop-up; the last item sits on the bar itself.
const Item kItems[] = {
    {101, MF_STRING, 0, 1},
    {102, MF_CHECKED, 1, 1},
    {103, MF_GRAYED, 0, 0},
    {104, MF_DISABLED, 0, 0},
    {105, MF_CHECKED | MF_GRAYED, 1, 0},
    {106, MF_CHECKED | MF_DISABLED | MF_GRAYED, 1, 0},
    {201, MF_CHECKED | MF_DISABLED, 1, 0},
};

class Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        bar = CreateMenu();
        popup = CreatePopupMenu();
        ASSERT_NE(bar, 0);
        ASSERT_NE(popup, 0);
        for (const Item& item : kItems)
            if (item.id < 200) {
                ASSERT_TRUE(AppendMenu(popup, item.flags, item.id, "item"));
            }
        ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&File"));
        ASSERT_TRUE(AppendMenu(bar, kItems[6].flags, kItems[6].id, "&Bar"));
    }
    void TearDown() override { DestroyMenu(bar); }

    HMENU bar = 0, popup = 0;
};

TEST_F(Menus, StateOfEachItemFromTheBarAndFromItsPopup) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(::testing::Message()
                     << "id " << item.id << " flags 0x" << std::hex << item.flags);
        EXPECT_EQ(MenuIsChecked(bar, item.id), item.checked);
        EXPECT_EQ(MenuIsSelectable(bar, item.id), item.selectable);
        if (item.id < 200) {
            EXPECT_EQ(MenuIsChecked(popup, item.id), item.checked);
            EXPECT_EQ(MenuIsSelectable(popup, item.id), item.selectable);
        }
    }
}

TEST_F(Menus, MissingCommandIsNeitherCheckedNorSelectable) {
    // GetMenuState answers with every bit set here, which must not read as "checked".
    for (HMENU menu : {bar, popup, (HMENU)0}) {
        SCOPED_TRACE(::testing::Message() << "menu " << menu);
        EXPECT_EQ(MenuIsChecked(menu, 999), 0);
        EXPECT_EQ(MenuIsSelectable(menu, 999), 0);
        EXPECT_EQ(MenuEnable(menu, 999, 1), -1);
    }
    EXPECT_EQ(MenuIsSelectable(bar, 201), 0) << "the bar item is found on the bar";
}

TEST_F(Menus, EnableGivesThePreviousStateAndGraysRatherThanDisables) {
    struct Case {
        UINT id;
        SHORT enable;
        SHORT previous;
        UINT state; // MF_GRAYED | MF_DISABLED bits afterwards
    } cases[] = {
        {101, 0, MF_ENABLED, MF_GRAYED},
        {101, 0, MF_GRAYED, MF_GRAYED}, // graying twice
        {103, 1, MF_GRAYED, MF_ENABLED},
        {104, 0, MF_DISABLED, MF_GRAYED},               // disabled becomes grayed
        {106, -1, MF_DISABLED | MF_GRAYED, MF_ENABLED}, // any nonzero enables
        {201, 2, MF_DISABLED, MF_ENABLED},              // on the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " enable " << c.enable);
        bool wasChecked = MenuIsChecked(bar, c.id);
        EXPECT_EQ(MenuEnable(bar, c.id, c.enable), c.previous);
        EXPECT_EQ(GetMenuState(bar, c.id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), c.state);
        EXPECT_EQ(MenuIsSelectable(bar, c.id), c.state == MF_ENABLED ? 1 : 0);
        EXPECT_EQ(MenuIsChecked(bar, c.id), wasChecked ? 1 : 0) << "the check mark stays";
    }
}

} // namespace
