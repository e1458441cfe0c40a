// The resource registry: string tables with the load limit, raw resources by type and name.
#include "internal/resources.h"
#include "user_recorder.h"

#include <cstring>

namespace {

// Registers small tables of strings and raw bytes under module numbers of their own, and looks
// them up by module, type and name or id. Both tests unregister their module at the end, because
// the registry outlives a single test.
TEST(UserResource, LoadStringCopiesAtMostTheLimitLessOne) {
    static const ZqStringResource table[] = {{1, "Text"}, {2, "Hex"}, {3, ""}};
    ZqRegisterStrings(0x2001, table, 3);
    // The limit includes the terminator: "Text" with limit 5 fits, and with limit 4 becomes "Tex"
    // and a count of 3.
    struct Case {
        UINT id;
        int limit;
        int count;
        const char* text;
    } cases[] = {{1, 63, 4, "Text"}, {1, 5, 4, "Text"}, {1, 4, 3, "Tex"}, {1, 1, 0, ""},
                 {2, 80, 3, "Hex"},  {3, 10, 0, ""},    {9, 10, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " limit " << c.limit);
        char buf[81];
        // The filler makes stray writes visible; 81 bytes leave one to check behind the largest
        // limit, 80.
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(LoadString(0x2001, c.id, buf, c.limit), c.count);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(buf[c.limit], 'x'); // nothing written beyond the limit
    }
    char buf[4] = "abc";
    // A limit of 0 has no room even for a terminator, so the buffer stays as it was.
    EXPECT_EQ(LoadString(0x2001, 1, buf, 0), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(LoadString(0x2001, 1, nullptr, 10), 0);
    EXPECT_EQ(LoadString(0x2002, 1, buf, 4), 0); // another module has no such string
    ZqUnregisterResources(0x2001);
    EXPECT_EQ(LoadString(0x2001, 1, buf, 4), 0);
}

TEST(UserResource, RawResourcesAreFoundByModuleTypeAndName) {
    static const unsigned char bmp[] = {'B', 'M', 1, 2, 3};
    ZqRegisterBitmap(0x2003, "Button", bmp, sizeof bmp);
    ZqRegisterIcon(0x2003, MAKEINTRESOURCE(100), bmp, 2);
    const void* data = nullptr;
    size_t size = 0;
    // Registered as "Button", so names match regardless of case.
    ASSERT_TRUE(zqp::FindResourceData(0x2003, "BUTTON", RT_BITMAP, &data, &size));
    // The caller gets the registered bytes themselves and no copy, so they must stay alive while
    // registered.
    EXPECT_EQ(data, bmp);
    EXPECT_EQ(size, sizeof bmp);
    ASSERT_TRUE(zqp::FindResourceData(0x2003, MAKEINTRESOURCE(100), RT_ICON, &data, &size));
    EXPECT_EQ(size, 2u);
    EXPECT_FALSE(zqp::FindResourceData(0x2003, "Button", RT_ICON, &data, &size));
    EXPECT_FALSE(zqp::FindResourceData(0x2004, "Button", RT_BITMAP, &data, &size));
    EXPECT_FALSE(zqp::FindResourceData(0x2003, MAKEINTRESOURCE(101), RT_ICON, &data, &size));
    EXPECT_FALSE(zqp::FindResourceData(0x2003, nullptr, RT_ICON, &data, &size));
    ZqUnregisterResources(0x2003);
}

} // namespace
