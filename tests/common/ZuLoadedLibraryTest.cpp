/*
 * Loads a library by name, binds its functions into typed pointers and reads the reason when that
 * fails. It relies on the GNU C library of Linux being there under its usual name.
 */
#include "common/ZuLoadedLibrary.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace ZuCommonNS;

TEST(ZuLoadedLibrary, BindsTheEntryPointsOfALoadedLibraryAndSaysWhyOneIsMissing)
{
    ZuLoadedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.isLoaded()) << libc.failure();
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(libc.bind("strlen", length));
    EXPECT_EQ(length("four"), 4u);

    // Starts at a valid function, so the null seen afterwards proves that a failed bind overwrites
    // the pointer.
    decltype(&std::strlen) missing = &std::strlen;
    EXPECT_FALSE(libc.bind("gyr_no_such_entry_point", missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(libc.failure().find("gyr_no_such_entry_point"), std::string::npos) << libc.failure();

    libc.unload();
    EXPECT_FALSE(libc.isLoaded());
    EXPECT_FALSE(libc.bind("strlen", length)) << "nothing is bound from a library let go";
}

TEST(ZuLoadedLibrary, ALibraryThatCannotBeLoadedBindsNothing)
{
    // The constructor does not throw on a missing library; the failure is kept as text that names
    // it.
    ZuLoadedLibrary absent("libgyr-no-such-library.so.1");
    EXPECT_FALSE(absent.isLoaded());
    EXPECT_NE(absent.failure().find("libgyr-no-such-library.so.1"), std::string::npos) << absent.failure();
    decltype(&std::strlen) length = &std::strlen;
    EXPECT_FALSE(absent.bind("strlen", length));
    EXPECT_EQ(length, nullptr);
}
