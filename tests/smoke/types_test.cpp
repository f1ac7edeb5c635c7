/*
 * Checks at compile time that handles and word parameters have Win16 widths while LPARAM matches a
 * pointer, and at run time that the packing macros join and split words.
 */
#include <gtest/gtest.h>

#include "win/types.h"

TEST(Types, Win16WidthsAndPacking) {
    static_assert(sizeof(HWND) == 2 && sizeof(WPARAM) == 2 && sizeof(UINT) == 2);
    static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4);
    static_assert(sizeof(LPARAM) == sizeof(void*));
    EXPECT_EQ(LOWORD(MAKELONG(0x1234, 0xABCD)), 0x1234);
    EXPECT_EQ(HIWORD(MAKELONG(0x1234, 0xABCD)), 0xABCD);
    EXPECT_EQ(MAKELPARAM(1, 0xFFFF), static_cast<LPARAM>(0xFFFF0001u));
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(28679)));
}
