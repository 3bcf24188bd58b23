#pragma once
// Golden-file comparison for the editor helper tests. With the environment
// variable TARN_UPDATE_GOLDEN set, the files are rewritten instead.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

inline std::string EditorGoldenPath(char const* name)
{
	return std::string(TARN_TEST_DATA) + "/Editor/" + name;
}

inline void EditorExpectGolden(char const* name, std::string const& text)
{
	std::string const path = EditorGoldenPath(name);
	if (std::getenv("TARN_UPDATE_GOLDEN"))
	{
		std::ofstream(path, std::ios::binary) << text;
		return;
	}
	std::ifstream in(path, std::ios::binary);
	ASSERT_TRUE(in.good()) << "missing golden file " << path;
	std::stringstream ss;
	ss << in.rdbuf();
	EXPECT_EQ(ss.str(), text) << "differs from " << path;
}
