// An animation dictionary over the shipped walker set, loaded from the
// build's cooked files: names resolve through the set or to their own
// animation, and unloading releases every count the dictionary took.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Objects/oAnimDictionnary.h"
#include "Support/TestCook.h"
#include "Support/TestResourceRoot.h"

// Sets up a private resource root in the temporary directory and takes one dictionary through
// three states: entries added but nothing loaded, loaded, and unloaded. Its entries cover three
// cases: a name found in the set, an animation reference of the entry's own, and a name the set
// lacks. Local pointers hold the set and the idle animation, so their counts can still be read
// after the unload. The inner block destroys those pointers and the dictionary before the managers
// shut down.
TEST(AnimDictionnary, ResolvesThroughTheShippedWalkerSet)
{
	// The process id keeps test processes that run at the same time out of each other's folders.
	std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnAnimDictionnary-" + std::to_string(getpid()));
	std::filesystem::remove_all(root);
	std::filesystem::create_directories(root);
	oTestCopyShippedArchive(root, "Animations");
	ASSERT_TRUE(oOpenResourceRoot((root.string() + "/").c_str()));
	{
		oCTStrLiteral<char> const archive("Animations");
		oCAnimDictionnary dictionary;
		dictionary.GrabAnimSetRef() = oCResourceRef(archive, oCTStrLiteral<char>("Walker.animset"));
		dictionary.AddEntry(oCTStrLiteral<char>("Move"), oCTStrLiteral<char>("Walk"));
		dictionary.AddEntry(oCTStrLiteral<char>("Rest"));
		dictionary.GrabEntry(oCTStrLiteral<char>("Rest"))->m_rAnim = oCResourceRef(archive, oCTStrLiteral<char>("WalkerIdle.animsrc"));
		dictionary.AddEntry(oCTStrLiteral<char>("Swim"), oCTStrLiteral<char>("Swim"));
		EXPECT_EQ(dictionary.ResolveEntry(oCTStrLiteral<char>("Move")).Get(), nullptr) << "nothing loaded yet";

		dictionary.LoadAnimSet();
		ASSERT_NE(dictionary.GetAnimSet(), nullptr);
		// This pointer adds its own count, which keeps the set alive once the dictionary lets go.
		oCTResourcePtr<oCAnimSet> const set(const_cast<oCAnimSet*>(dictionary.GetAnimSet()));
		oCAnimation const* walk = dictionary.ResolveEntry(oCTStrLiteral<char>("Move")).Get();
		ASSERT_NE(walk, nullptr);
		EXPECT_EQ(walk, set->FindAnimByName(oCTStrLiteral<char>("Walk")).Get());
		oCTResourcePtr<oCAnimation> const rest = dictionary.ResolveEntry(oCTStrLiteral<char>("Rest"));
		ASSERT_NE(rest.Get(), nullptr);
		EXPECT_FALSE(rest->IsDefaultLoaded());
		EXPECT_EQ(rest->GetDuration(), 2.f) << "the idle cycle of its own file";
		EXPECT_EQ(dictionary.ResolveEntry(oCTStrLiteral<char>("Swim")).Get(), nullptr) << "the set has no swim";

		// The counts are compared as differences, since the local pointers are counted too and
		// other holders may be.
		unsigned const setCount = set->GetRefCount();
		unsigned const restCount = rest->GetRefCount();
		dictionary.UnloadAnimSet();
		EXPECT_EQ(set->GetRefCount(), setCount - 1);
		EXPECT_EQ(rest->GetRefCount(), restCount - 1);
		EXPECT_EQ(dictionary.GetAnimSet(), nullptr);
		EXPECT_EQ(dictionary.ResolveEntry(oCTStrLiteral<char>("Rest")).Get(), nullptr);
	}
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
	std::filesystem::remove_all(root);
}
