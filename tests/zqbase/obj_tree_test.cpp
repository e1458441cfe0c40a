// The object tree: the child ring, the searches over it, the walk up to the root, and the
// services every object shares (numeric combo-box text, resource message boxes, rectangles).
#include "harness.h"
#include "obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its own deletion so that a test sees what DeleteMe freed.
struct Node : C_OBJ {
    // The window handle is just a number used as a search key; no window is created. The counter
    // is borrowed, and several nodes may share one to count deletions in total.
    explicit Node(WORD ident = 0, HWND window = 0, int* deletions = nullptr) : deleted(deletions) {
        id = ident;
        hWnd = window;
    }
    ~Node() override {
        if (deleted) ++*deleted;
    }
    int* deleted;
};

// Follows next from the head until it comes round again, checking each back link on the way. It
// stops at ten entries, so a ring that never returns to its head fails the comparison instead of
// looping forever.
std::vector<C_OBJ*> Ring(const C_OBJ& owner) {
    std::vector<C_OBJ*> order;
    C_OBJ* c = owner.children;
    if (!c) return order;
    // The body has to run before the test, because the walk starts at the very node that ends it.
    do {
        order.push_back(c);
        EXPECT_EQ(c->next->prev, c) << "broken back link";
        c = c->next;
    } while (c != owner.children && order.size() < 10);
    return order;
}

TEST(ObjectTree, ConstructorGivesACleanObject) {
    Node n;
    EXPECT_EQ(n.next, nullptr);
    EXPECT_EQ(n.prev, nullptr);
    EXPECT_EQ(n.children, nullptr);
    EXPECT_EQ(n.parent, nullptr);
    EXPECT_EQ(n.classCount, 0);
    EXPECT_EQ(n.hWnd, 0);
    EXPECT_EQ(n.hWndClient, 0);
    EXPECT_EQ(n.id, 0);
    // With no parent to ask, the object falls back on its own default answers, 0 for the instance
    // and null for the desk.
    EXPECT_EQ(n.Instance(), 0);
    EXPECT_EQ(n.Desk(), nullptr);
}

TEST(ObjectTree, InsertAppendsAndDeleteMeUnlinksAndFrees) {
    int deletions = 0;
    Node owner;
    // These nodes come from the heap because DeleteMe deletes the child it unlinks.
    auto* a = new Node(0, 0, &deletions);
    auto* b = new Node(0, 0, &deletions);
    auto* c = new Node(0, 0, &deletions);
    EXPECT_EQ(owner.Insert(a), a);
    EXPECT_EQ(a->next, a); // a single child points to itself both ways
    EXPECT_EQ(a->prev, a);
    owner.Insert(b);
    owner.Insert(c);
    EXPECT_EQ(Ring(owner), (std::vector<C_OBJ*>{a, b, c}));
    // The head's prev is the tail, so the end of the ring is one step from the owner.
    EXPECT_EQ(owner.children->prev, c);

    owner.DeleteMe(a); // the head: the second child becomes the head
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(Ring(owner), (std::vector<C_OBJ*>{b, c}));
    owner.DeleteMe(c); // the tail
    EXPECT_EQ(Ring(owner), (std::vector<C_OBJ*>{b}));
    // After the tail is gone, the last child must point to itself again, the same state a first
    // Insert produces.
    EXPECT_EQ(b->next, b);
    owner.DeleteMe(b); // the only child
    EXPECT_EQ(owner.children, nullptr);
    EXPECT_EQ(deletions, 3);
}

TEST(ObjectTree, DeleteMeWithoutChildrenDeletesNothing) {
    int deletions = 0;
    Node owner;
    Node stray(0, 0, &deletions);
    // With an empty ring the call must return without touching its argument. The node lives on the
    // stack, so deleting it would be invalid.
    owner.DeleteMe(&stray);
    EXPECT_EQ(deletions, 0);
}

TEST(ObjectTree, FindSearchesDirectChildrenInRingOrder) {
    Node owner;
    // FindID answers with a window handle and FindWin with an object. Each node has its own
    // handle, so the result shows exactly which node was found, even for the two that share id 7.
    Node first(7, 101), second(7, 102), other(3, 103), grandchild(9, 104);
    owner.Insert(&first);
    owner.Insert(&second);
    owner.Insert(&other);
    other.Insert(&grandchild);
    EXPECT_EQ(owner.FindID(7), 101); // two share the id: the one inserted first
    EXPECT_EQ(owner.FindID(3), 103);
    EXPECT_EQ(owner.FindID(9), 0); // only direct children
    EXPECT_EQ(owner.FindWin(102), &second);
    EXPECT_EQ(owner.FindWin(104), nullptr);
    EXPECT_EQ(grandchild.FindID(1), 0); // no children at all
    EXPECT_EQ(grandchild.FindWin(1), nullptr);
    owner.children = nullptr; // stack objects: nothing to delete
    other.children = nullptr;
}

// A root that answers the questions its descendants pass up.
struct Root : C_OBJ {
    HINSTANCE Instance() override { return instance; }
    // Mixes both arguments into the answer, so a test sees that they came up the tree unchanged
    // and in order: 3 and 7 give 307.
    SHORT TheGrapeVine(WORD code, LONG value) override { return SHORT(code * 100 + value); }
    HINSTANCE instance = 42;
};

TEST(ObjectTree, QuestionsWalkUpThroughParentsOutsideTheRing) {
    Root root;
    Node middle, leaf;
    middle.parent = &root; // parent set without Insert, as a view does
    leaf.parent = &middle;
    EXPECT_EQ(leaf.Instance(), 42);
    EXPECT_EQ(leaf.Desk(), nullptr);
    EXPECT_EQ(leaf.TheGrapeVine(3, 7), 307);
    EXPECT_EQ(root.FindID(0), 0); // not in the root's ring

    // Nobody in this chain overrides TheGrapeVine, so the walk ends at the orphan with the default
    // answer 0.
    Node orphan, child;
    child.parent = &orphan;
    EXPECT_EQ(child.TheGrapeVine(3, 7), 0);
    child.ProcessingFunction(1); // no desk to end the task with: nothing happens
}

// Captures what the numeric form hands to the text form through the virtual table.
struct ComboSpy : C_OBJ {
    // Overriding one form hides the other AddToCBox overloads in this class, so the using
    // declaration below is needed to call the numeric one through the spy.
    LONG AddToCBox(char* text, WORD itemId, SHORT caseSensitive) override {
        calls.push_back(std::string(text) + "|" + std::to_string(itemId) + "|" +
                        std::to_string(caseSensitive));
        return 5;
    }
    using C_OBJ::AddToCBox;
    std::vector<std::string> calls;
};

TEST(ObjectTree, NumericComboTextIsItsDecimalDigits) {
    ComboSpy spy;
    // The largest DWORD must print as 4294967295; a signed conversion would give -1. The 1 passed
    // here reaches the text form as 0, and the spy's answer 5 comes back to the caller.
    EXPECT_EQ(spy.AddToCBox(DWORD(0xFFFFFFFF), 12, 1), 5);
    spy.AddToCBox(DWORD(0), 13, 1);
    spy.AddToCBox(DWORD(1024), 14, 0);
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"4294967295|12|0", "0|13|0", "1024|14|0"}));
}

TEST(ObjectTree, ResourceMessageBoxesLoadTextAndCaption) {
    static const ZqStringResource strings[] = {
        {901, "Disk full"},
        {902, "Viewer"},
        {903, "A text of seventy characters, longer than what a message box loads.."},
    };
    ZqRegisterStrings(zqh::AppInstance(), strings, 3);
    Root root;
    root.instance = zqh::AppInstance();
    Node child;
    // The strings are registered for the application instance, and the child has none of its own.
    // It gets the instance by asking up through the parent, so this link is needed for the load.
    child.parent = &root;
    // The record of message boxes is shared, so boxes from earlier tests are dropped before the
    // count is checked.
    zqh::ClearMessageBoxes();
    zqh::ScriptMessageBoxAnswer(IDNO);
    EXPECT_EQ(child.ResMessageBox(SHORT(901), SHORT(902), MB_YESNO), IDNO);
    // The text is cut to its first 62 characters, and caption id 0 gives a null caption rather
    // than an empty one.
    child.ResMessageBox(SHORT(903), SHORT(0), MB_OK);
    child.ResMessageBox("literal", SHORT(902), MB_OK);
    const auto& boxes = zqh::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Disk full");
    EXPECT_EQ(boxes[0].caption, "Viewer");
    EXPECT_EQ(boxes[0].style, UINT(MB_YESNO));
    EXPECT_EQ(boxes[1].text, std::string(strings[2].text).substr(0, 62));
    EXPECT_TRUE(boxes[1].nullCaption);
    EXPECT_EQ(boxes[2].text, "literal");
    EXPECT_FALSE(boxes[2].nullCaption);
}

TEST(ObjectTree, ConvertToClientMapsBothCorners) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = zqh::AppInstance();
    wc.lpszClassName = "ZqObjTestWindow";
    RegisterClass(&wc);
    HWND h = CreateWindow("ZqObjTestWindow", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100, 0, 0,
                          zqh::AppInstance(), nullptr);
    ASSERT_NE(h, 0);
    POINT origin{0, 0};
    // Gives the screen position of the client area's corner. The rectangle is built from it, so
    // the expected numbers hold whatever the window's position or frame.
    ClientToScreen(h, &origin);
    Node n;
    RECT r{origin.x + 10, origin.y + 20, origin.x + 30, origin.y + 60};
    n.ConvertToClient(h, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 60);
    DestroyWindow(h);
}

} // namespace

namespace {

// A window with one combo box (item 50) that AddToCBox works on.
struct ComboWindow {
    ComboWindow() {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = zqh::AppInstance();
        wc.lpszClassName = "ZqObjComboOwner";
        // Every ComboWindow registers the class again. Repeats fail because the name exists, but
        // the result is not used and the first registration serves them all.
        RegisterClass(&wc);
        owner.hWnd = CreateWindow("ZqObjComboOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0,
                                  0, zqh::AppInstance(), nullptr);
        // For a child window the menu argument is the control id, which is how AddToCBox finds
        // item 50 from the owner's handle.
        combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 200, 100,
                             owner.hWnd, HMENU(50), zqh::AppInstance(), nullptr);
    }
    // Destroying the owner also destroys its child windows, so the combo box needs no call of its
    // own.
    ~ComboWindow() { DestroyWindow(owner.hWnd); }
    void Add(const char* text) { SendMessage(combo, CB_ADDSTRING, 0, LPARAM(text)); }
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // The reported length leaves out the terminator. CB_GETLBTEXT writes one as well, and
            // it lands in the place std::string keeps after its last character.
            std::string text(size_t(SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(i), 0)), '\0');
            SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text.data()));
            items.push_back(text);
        }
        return items;
    }
    Node owner;
    HWND combo = 0;
};

TEST(ObjectTree, AddToCBoxMovesTheTextToTheTop) {
    // In the last case "x" goes on top and only the first old "x" is removed, so the list reads x,
    // y, x as before. Removing every match would leave just x, y.
    struct Case {
        const char* what;
        std::vector<const char*> before;
        const char* text;
        SHORT caseSensitive;
        std::vector<std::string> after;
    } cases[] = {
        {"empty box only inserts", {}, "a.txt", 0, {"a.txt"}},
        {"equal ignoring case removes the third item",
         {"one", "two", "C:\\README.TXT", "four"},
         "c:\\readme.txt",
         0,
         {"c:\\readme.txt", "one", "two", "four"}},
        {"case-sensitive keeps a differently cased item",
         {"ABC", "x"},
         "abc",
         1,
         {"abc", "ABC", "x"}},
        {"only the first equal item goes", {"x", "y", "x"}, "x", 1, {"x", "y", "x"}},
    };
    // Creates a throwaway window only to find out whether the combo-box control exists; without it
    // every case would fail.
    if (ComboWindow().combo == 0) GTEST_SKIP() << "no combo-box control in this build";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComboWindow w;
        for (const char* item : c.before)
            w.Add(item);
        // AddToCBox takes a writable char pointer, so the literal is copied into a string first.
        std::string text = c.text;
        EXPECT_EQ(w.owner.AddToCBox(text.data(), 50, c.caseSensitive), 0);
        EXPECT_EQ(w.Items(), c.after);
    }
}

TEST(ObjectTree, AddToCBoxRefusesAMissingOrOtherItemAtOnce) {
    ComboWindow w;
    HWND edit = CreateWindow("EDIT", "kept", WS_CHILD | WS_VISIBLE, 0, 120, 200, 20, w.owner.hWnd,
                             HMENU(51), zqh::AppInstance(), nullptr);
    ASSERT_NE(edit, 0);
    std::string text = "a.txt";
    EXPECT_EQ(w.owner.AddToCBox(text.data(), 99, 0), CB_ERR); // no such item
    EXPECT_EQ(w.owner.AddToCBox(text.data(), 51, 0), CB_ERR); // not a combo box
    char shown[16] = {};
    GetWindowText(edit, shown, sizeof shown);
    // The edit control must keep its text, which shows that the refusal came before anything was
    // written to the wrong control.
    EXPECT_STREQ(shown, "kept");
}

TEST(ObjectTree, AddToCBoxReadsItemsLongerThanItsBuffer) {
    ComboWindow w;
    if (w.combo == 0) GTEST_SKIP() << "no combo-box control in this build";
    const std::string longItem(300, 'q');
    w.Add(longItem.c_str());
    w.Add("short");
    std::string text = longItem;
    w.owner.AddToCBox(text.data(), 50, 1);
    // Two items remain, not three: the old 300-character entry was read in full, recognised as
    // equal and removed when the new one went on top.
    EXPECT_EQ(w.Items(), (std::vector<std::string>{longItem, "short"}));
}

} // namespace
