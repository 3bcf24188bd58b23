// The golden-image helpers (Support/TestPng.h) while goldens are being
// regenerated: a golden comparison writes its file, a reference comparison
// never does, so a test that holds a broken frame to another test's golden
// cannot make that frame the golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Support/TestPng.h"

namespace
{
	// TARN_REGENERATE_GOLDENS set for the scope, given back after.
	struct oSRegenerating
	{
		oSRegenerating()
		{
			char const* was = std::getenv("TARN_REGENERATE_GOLDENS");
			m_bHad = was != nullptr;
			m_sWas = was ? was : "";
			setenv("TARN_REGENERATE_GOLDENS", "1", 1);
		}
		~oSRegenerating()
		{
			if (m_bHad)
				setenv("TARN_REGENERATE_GOLDENS", m_sWas.c_str(), 1);
			else
				unsetenv("TARN_REGENERATE_GOLDENS");
		}
		bool m_bHad = false;
		std::string m_sWas;
	};

	std::vector<uint8_t> oFlat(uint8_t grey) { return std::vector<uint8_t>(2 * 2 * 4, grey); }
}

TEST(GoldenFiles, WhileRegeneratingAReferenceIsNeverRewrittenAGoldenIs)
{
	std::filesystem::path const folder = std::filesystem::temp_directory_path() / ("TarnGoldenFiles-" + std::to_string(getpid()));
	std::filesystem::create_directories(folder);
	std::string const path = (folder / "Reference.png").string();
	ASSERT_TRUE(oTestWritePng(path, oFlat(100), 2, 2));
	{
		oSRegenerating const regenerating;
		// The broken frame against the reference: it fails, and the
		// reference still holds what it held.
		EXPECT_FALSE(oTestMatchPngFileWithin(path, oFlat(200), 2, 2, 3, 0.0));
		std::vector<uint8_t> kept;
		unsigned w = 0, h = 0;
		ASSERT_TRUE(oTestReadPng(path, kept, w, h));
		EXPECT_EQ(kept, oFlat(100)) << "the reference is not the frame's to write";
		EXPECT_TRUE(oTestMatchPngFileWithin(path, oFlat(101), 2, 2, 3, 0.0)) << "within the tolerance";
		// The golden's own comparison takes the frame.
		EXPECT_TRUE(oTestMatchGoldenPngWithin(path, oFlat(200), 2, 2, 3, 0.0));
		ASSERT_TRUE(oTestReadPng(path, kept, w, h));
		EXPECT_EQ(kept, oFlat(200));
	}
	std::error_code ignored;
	std::filesystem::remove_all(folder, ignored);
}
