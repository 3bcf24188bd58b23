// Game streams over the fixture resource folder Data/Streams/, which the
// build cooks with TarnCook: scenes are built from the cooked streams
// without parsing text; a stream loaded from its entry parses once; the
// never-cooked bit parses at each build; the cooked form across versions and
// cut short; a stream without data is no level.
#include <gtest/gtest.h>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Scene/oLevelId.h"
#include "Files/oStream.h"
#include "GameSceneTestObjects.h"
#include "StreamFixtureRoot.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	oCResourceRef const c_oTown("Levels", "Town.level.ot");

	std::string oNames(oCGameLevel const& level)
	{
		std::string names;
		for (oCGameObject const* go : level.GetGameObjects())
			names += oTestStr(go->GetGoName()) + " ";
		return names;
	}

	// The cooked fixture folder as the resource root, with its libraries.
	struct GameStream : ::testing::Test
	{
		void SetUp() override
		{
			oCSceneTrace::Clear();
			oCStreamFixtureRoot::Open();
			m_uParses = oCGameStream::GetTextParseCount();
		}
		void TearDown() override
		{
			oCStreamFixtureRoot::Close();
			oCSceneTrace::Clear();
		}
		// Text parses since the last call.
		unsigned Parses()
		{
			unsigned const now = oCGameStream::GetTextParseCount();
			unsigned const since = now - m_uParses;
			m_uParses = now;
			return since;
		}

		unsigned m_uParses = 0;
	};
} // namespace

// The cooked stream already holds the converted level, identifier and links:
// two scene builds parse no text, and the object excluded from prefabs is gone.
TEST_F(GameStream, ScenesAreBuiltFromCookedStreamsWithoutText)
{
	oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(c_oTown, oCRscRequest::Default);
	ASSERT_TRUE(stream);
	ASSERT_FALSE(stream->IsDefaultLoaded());
	ASSERT_TRUE(stream->HasConvertedLevel());
	EXPECT_TRUE(oTestStr(stream->GetPath()).ends_with("Levels/Town.level.ot")) << oTestStr(stream->GetPath());
	for (unsigned build = 0; build < 2; ++build)
	{
		SCOPED_TRACE(build);
		oCGameLevel level;
		oCGameLevelIdentifier id;
		{
			oCSceneRunner run;
			ASSERT_TRUE(run.GrabScene().LoadLevel(run.GrabGame(), level, stream, true, &id));
			EXPECT_EQ(oNames(level), "Gate ");
			EXPECT_EQ(oTestStr(id.UiGetShortId()), "town");
			run.GrabScene().RemoveLevel(level);
		}
	}
	EXPECT_EQ(Parses(), 0u);
}

TEST_F(GameStream, LoadedFromItsEntryParsesOnce)
{
	oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(c_oTown, oCRscRequest::Default);
	ASSERT_TRUE(stream && stream->LoadFromEntry());
	EXPECT_EQ(Parses(), 1u);
	for (unsigned build = 0; build < 2; ++build)
	{
		oCGameLevel level;
		ASSERT_TRUE(level.LoadFromGameStream(stream));
		EXPECT_EQ(oNames(level), "Gate ");
	}
	EXPECT_EQ(Parses(), 0u) << "both builds read the converted bytes";
}

// With the never-cooked bit only the path is kept: each build parses the
// text (and keeps the excluded object), and the scene's stream load, which
// has no text fall-back, refuses it.
TEST_F(GameStream, NeverCookedStreamsParseAtEachBuild)
{
	oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(c_oTown, oCRscRequest(oCRscRequest::Default | oCRscRequest::NeverCooked));
	ASSERT_TRUE(stream);
	EXPECT_FALSE(stream->HasConvertedLevel());
	EXPECT_FALSE(stream->GetPath().IsEmpty());
	EXPECT_EQ(Parses(), 0u);
	for (unsigned build = 0; build < 2; ++build)
	{
		oCGameLevel level;
		ASSERT_TRUE(level.LoadFromGameStream(stream));
		EXPECT_EQ(oNames(level), "Gate Ruin ");
		EXPECT_EQ(Parses(), 1u);
	}
	oCSceneRunner run;
	oCGameLevel level;
	EXPECT_FALSE(run.GrabScene().LoadLevel(run.GrabGame(), level, stream, true));
}

// A level whose file is missing (or did not cook) gives a default stream:
// it is no level, and the error names it.
TEST_F(GameStream, AStreamWithoutDataIsNoLevel)
{
	oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(oCResourceRef("Levels", "Missing.level.ot"), oCRscRequest::Default);
	ASSERT_TRUE(stream);
	EXPECT_TRUE(stream->IsDefaultLoaded());
	oCGameLevel level;
	::testing::internal::CaptureStderr();
	EXPECT_FALSE(level.LoadFromGameStream(stream));
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("Missing.level.ot"), std::string::npos) << errors;
	oCTResourcePtr<oCGameStream> none;
	EXPECT_FALSE(level.LoadFromGameStream(none));
	// Loaded, but with default data only (a cooked file that did not read).
	oCGameStream empty;
	empty.LoadDefault();
	::testing::internal::CaptureStderr();
	EXPECT_FALSE(level.LoadFromGameStream(empty));
	std::string const emptyErrors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(emptyErrors.find("has no data"), std::string::npos) << emptyErrors;
}

TEST_F(GameStream, UnloadDropsTheBytes)
{
	oCGameStream stream;
	oCTString<char> path;
	c_oTown.GetSourceFilePath(path);
	ASSERT_TRUE(stream._LoadFromFile(path, false));
	unsigned long ram = 0, vram = 0, emptyRam = 0, emptyVram = 0;
	stream.EstimateMemorySize(ram, vram);
	oCGameStream().EstimateMemorySize(emptyRam, emptyVram);
	EXPECT_EQ(ram, emptyRam + stream.GetConvertedLevel().GetLength());
	stream.Unload();
	EXPECT_FALSE(stream.HasConvertedLevel());
	EXPECT_TRUE(stream.GetPath().IsEmpty());
	ram = 0;
	stream.EstimateMemorySize(ram, vram);
	EXPECT_EQ(ram, emptyRam);
}

// The cooked form: read back whole; a stream of class version 1.0 holds only
// its path; a file cut inside the bytes, or announcing more than it holds, is
// refused before anything is sized.
TEST_F(GameStream, CookedFormAcrossVersionsAndCutShort)
{
	oCGameStream stream;
	oCTString<char> path;
	c_oTown.GetSourceFilePath(path);
	ASSERT_TRUE(stream._LoadFromFile(path, false));
	std::string const saved = oTestSaveObject(stream, true);
	{
		oCGameStream back;
		ASSERT_TRUE(oTestLoadObject(back, saved, true));
		EXPECT_EQ(oTestStr(back.GetPath()), oTestStr(path));
		EXPECT_EQ(back.GetConvertedLevel().GetContent().GetLength(), stream.GetConvertedLevel().GetLength());
		oCGameLevel level;
		ASSERT_TRUE(level.LoadFromGameStream(back));
		EXPECT_EQ(oNames(level), "Gate ");
	}
	{
		oCGameStream old;
		old.GrabConvertedLevel().SetEmptyBuffer(4);
		ASSERT_TRUE(oISerializable::LoadContentFromFile(old, oCTStr<char>(TARN_TEST_DATA "/StreamVersion10.ot"), false));
		EXPECT_EQ(oTestStr(old.GetPath()), "Levels/Town.level.ot");
		EXPECT_FALSE(old.HasConvertedLevel());
	}
	struct oSCase
	{
		char const* reason;
		size_t cut; // bytes taken off the end
	};
	oSCase const cases[] = {
		{"cut inside the converted bytes", stream.GetConvertedLevel().GetLength() / 2},
		{"cut about where the bytes start", stream.GetConvertedLevel().GetLength() + 1},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		oCGameStream back;
		::testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, saved.size() - c.cut), true));
		::testing::internal::GetCapturedStderr();
		EXPECT_FALSE(back.HasConvertedLevel());
	}
}
