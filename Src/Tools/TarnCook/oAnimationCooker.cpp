/*
 * Turns line-based text into animations and animation sets, then writes them as cooked objects.
 * Both grammars share one splitter that strips comments and keeps line numbers, so a reason can be
 * given with its line. An animation is built in one pass over its statements; a set has its whole
 * text parsed into entries first, then each entry's source is found in the archive and built
 * straight into the set's own animation. Reasons travel in an error string, and a non-empty one
 * makes the cookers fail instead of write.
 */
#include "oAnimationCooker.h"

#include "oCookedObject.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Files/oFile.h"
#include "Render/Animation/oAnimSet.h"
#include "Render/Animation/oAnimation.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

namespace
{
	constexpr float c_fDegreesToRadians = 3.14159265f / 180.f;

	// One source line: its number and its words, comment removed.
	struct oSSourceLine
	{
		// Counted from 1 over the whole text, blank and comment lines included, so it matches what
		// an editor shows.
		unsigned m_uNumber = 0;
		std::vector<std::string> m_asWords;
	};

	// Every line that holds a statement.
	std::vector<oSSourceLine> oSplitSource(oCTStr<char> const& text)
	{
		std::vector<oSSourceLine> lines;
		std::istringstream in(std::string(text.GetPtr(), text.GetLength()));
		std::string line;
		for (unsigned number = 1; std::getline(in, line); ++number)
		{
			// The cut comes before the split into words, so a '#' needs no space before it: "track
			// Hips#2" reads as "track Hips".
			if (size_t const hash = line.find('#'); hash != std::string::npos)
				line.resize(hash);
			std::istringstream words(line);
			oSSourceLine statement;
			statement.m_uNumber = number;
			for (std::string word; words >> word;)
				statement.m_asWords.push_back(word);
			// Lines without words are dropped here, which is why the parsers may read word 0
			// unchecked.
			if (!statement.m_asWords.empty())
				lines.push_back(static_cast<oSSourceLine&&>(statement));
		}
		return lines;
	}

	// A whole word that is a finite number.
	bool oParseNumber(std::string const& word, float& out)
	{
		char* end = nullptr;
		// strtof sets errno on a range error but does not reset it on success; a stale ERANGE
		// would refuse a good number.
		errno = 0;
		float const v = std::strtof(word.c_str(), &end);
		// For "1.5x" end stops on the x, so the word is refused; "nan" and "inf" do parse and are
		// caught by isfinite. out keeps its old value on failure.
		if (end == word.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
			return false;
		out = v;
		return true;
	}

	bool oReadSourceFile(oCTStr<char> const& path, oCTString<char>& text, oCTString<char>& error)
	{
		if (oGetTextFileContent(path, text))
			return true;
		error.AddPrint("%s: cannot be read", path.GetPtr());
		return false;
	}
} // namespace

bool oAxisDegrees(oCVec3 const& axis, float degrees, oCQuaternion& out)
{
	float const length = std::sqrt(axis.GetSquareNorm());
	// Tested before the axis length, so a zero axis is accepted as long as the angle is 0.
	if (degrees == 0.f)
	{
		out = oCQuaternion();
		return true;
	}
	// Written as a negation so that a NaN length is refused too.
	if (!(length > 1e-6f))
		return false;
	float const half = degrees * c_fDegreesToRadians * 0.5f;
	// Dividing by the length normalises the axis. Axis 0 2 0 with 90 degrees: half is 0.785,
	// sin(half) / 2 is 0.354, which gives (0, 0.707, 0) and w 0.707.
	out = oCQuaternion(axis * (std::sin(half) / length), std::cos(half));
	return true;
}

// Keys go to the track opened last. Tracks are added to whatever the animation holds, and the
// duplicate test and the duration look at all of them, so pass an animation without tracks.
bool oBuildAnimationSource(char const* name, oCTStr<char> const& text, oCAnimation& animation, oCTString<char>& error)
{
	std::vector<oSSourceLine> const lines = oSplitSource(text);
	unsigned number = 0;
	// Reads number by reference at the time of the call: to report an earlier line, set number
	// first. The animation is unloaded, so no half-built tracks are left to the caller.
	auto fail = [&](char const* reason) {
		error.AddPrint("%s:%u: %s", name, number, reason);
		animation.Unload();
		return false;
	};
	bool hasFormat = false;
	oSAnimationKeyFormat::EType format = oSAnimationKeyFormat::Plain;
	// Replaced at each _AddTrack, so the address of an older track is not used once the track list
	// has grown.
	oCAnimationTrack* track = nullptr;
	unsigned trackLine = 0;
	for (oSSourceLine const& line : lines)
	{
		number = line.m_uNumber;
		std::vector<std::string> const& w = line.m_asWords;
		if (w[0] == "format")
		{
			if (hasFormat)
				return fail("the key format is given twice");
			if (track)
				return fail("the key format comes before the first track");
			if (w.size() != 2 || (w[1] != "Plain" && w[1] != "F2A2"))
				return fail("the key format is Plain or F2A2");
			format = w[1] == "F2A2" ? oSAnimationKeyFormat::F2A2 : oSAnimationKeyFormat::Plain;
			hasFormat = true;
		}
		else if (w[0] == "track")
		{
			if (!hasFormat)
				return fail("the key format (Plain or F2A2) comes before the first track");
			if (w.size() != 2)
				return fail("a track takes one bone name");
			// That a track is empty shows only when the next one opens or the text ends, hence the
			// same test after the loop. The error names the empty track's own line, not the
			// current one.
			if (track && track->GetKeyCount() == 0)
			{
				number = trackLine;
				return fail("a track without keys");
			}
			oCTString<char> const bone(w[1].c_str());
			if (animation.FindTrackByName(bone))
				return fail("a track of that name is given already");
			track = &animation._AddTrack(bone);
			trackLine = number;
		}
		else if (w[0] == "key")
		{
			if (!track)
				return fail("\"key\" before any track");
			// The keyword and eight numbers: v[0] is the time, v[1] to v[3] the axis, v[4] the
			// angle, v[5] to v[7] the translation.
			if (w.size() != 9)
				return fail("a key takes a time, an axis x y z, an angle in degrees and a translation x y z");
			float v[8];
			for (unsigned k = 0; k < 8; ++k)
				if (!oParseNumber(w[k + 1], v[k]))
				{
					error.AddPrint("%s:%u: not a number: \"%s\"", name, number, w[k + 1].c_str());
					animation.Unload();
					return false;
				}
			if (v[0] < 0.f)
				return fail("key times start at 0 or later");
			// The track's duration stands for the time of its last key. Equal times are refused as
			// well: after a key at 0.5, another at 0.5 fails. A first key has nothing to compare
			// with.
			if (track->GetKeyCount() && !(v[0] > track->GetDuration()))
				return fail("key times must ascend");
			oCQuaternion rotation;
			if (!oAxisDegrees(oCVec3(v[1], v[2], v[3]), v[4], rotation))
				return fail("a rotation about an axis of length 0");
			track->AddEndKey(v[0], oCAnimKeyTr(rotation, oCVec3(v[5], v[6], v[7])), false);
		}
		else
			return fail("unknown statement (format, track or key)");
	}
	if (!track)
		return fail("no track");
	if (track->GetKeyCount() == 0)
	{
		number = trackLine;
		return fail("a track without keys");
	}
	// Tracks that end at 0.5 and 1.2 give 1.2. A track may hold a single key at 0, so a duration
	// of 0 is possible.
	float duration = 0.f;
	for (oCAnimationTrack const& t : animation.GetTracks())
		duration = t.GetDuration() > duration ? t.GetDuration() : duration;
	animation.SetDuration(duration);
	animation.SetSerializationFormat(format);
	return true;
}

namespace
{
	// An entry of a set source: its name, its animation source and its line.
	struct oSSetEntrySource
	{
		std::string m_sName;
		std::string m_sPath;
		unsigned m_uLine = 0;
	};

	// The entries, or false with the reason and the line in error.
	bool oParseSetSource(char const* name, oCTStr<char> const& text, std::vector<oSSetEntrySource>& entries, oCTString<char>& error)
	{
		for (oSSourceLine const& line : oSplitSource(text))
		{
			std::vector<std::string> const& w = line.m_asWords;
			char const* reason = nullptr;
			// The word count has to be tested first, since the tests after it read w[2].
			if (w.size() != 3 || w[1] != "=")
				reason = "an entry reads <name> = <animation source>";
			else if (!oResourceIsSafeRelativePath(oCTString<char>(w[2].c_str())))
				reason = "an animation source path stays inside the archive";
			else if (w[2].size() < 8 || w[2].compare(w[2].size() - 8, 8, ".animsrc") != 0)
				reason = "an entry names an animation source (*.animsrc)";
			// A name is compared only while the line has no other reason, so the first one found
			// is reported. Two entries may share one source; it is then built once for each.
			for (oSSetEntrySource const& other : entries)
				if (!reason && other.m_sName == w[0])
					reason = "an entry of that name is given already";
			if (reason)
			{
				error.AddPrint("%s:%u: %s", name, line.m_uNumber, reason);
				return false;
			}
			entries.push_back({w[0], w[2], line.m_uNumber});
		}
		if (entries.empty())
		{
			error.AddPrint("%s:1: no animation", name);
			return false;
		}
		return true;
	}

	// A request for a missing file leaves an entry behind: the file itself
	// must be there.
	oCArchiveEntry const* oFindSourceEntry(oCArchive& archive, std::string const& path)
	{
		oCArchiveEntry const* entry = archive.FindEntry(oCTString<char>(path.c_str()));
		return entry && oFile::GetFileExists(entry->GetSourcePath()) ? entry : nullptr;
	}
} // namespace

// The text is parsed in full before the set is touched, so a syntax error leaves the set as it
// was. From then on one bad entry unloads the whole set, entries already built included.
bool oBuildAnimationSet(char const* name, oCTStr<char> const& text, oCArchive& archive, oCAnimSet& set, oCTString<char>& error)
{
	std::vector<oSSetEntrySource> entries;
	if (!oParseSetSource(name, text, entries, error))
		return false;
	for (oSSetEntrySource const& e : entries)
	{
		oCArchiveEntry const* source = oFindSourceEntry(archive, e.m_sPath);
		if (!source)
		{
			error.AddPrint("%s:%u: the animation source does not exist", name, e.m_uLine);
			set.Unload();
			return false;
		}
		oCTString<char> body;
		oCAnimSetEntry& entry = set.AddAnim(oCTString<char>(e.m_sName.c_str()));
		if (!entry.GetAnimation().Get() || !oReadSourceFile(source->GetSourcePath(), body, error) ||
			!oBuildAnimationSource(source->GetSourcePath().GetPtr(), body, *entry.GetAnimation().Get(), error))
		{
			set.Unload();
			return false;
		}
		entry.GetAnimation()->SetName(entry.GetName());
	}
	return true;
}

oCAnimationCooker::oCAnimationCooker() : oIResourceCooker(*oCTRegisterClass<oCAnimation>::MetaClass()) {}

bool oCAnimationCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> text, error;
	oCTString<char> const& source = info.GetSourceFilePath();
	oCTResourcePtr<oCAnimation> animation = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// Each step runs only if the one before it succeeded. Failure is read from error below and not
	// from this condition, because a missing entry merely leaves the animation unnamed.
	if (oReadSourceFile(source, text, error) && oBuildAnimationSource(source.GetPtr(), text, *animation, error) && info.GetEntry())
		animation->SetName(info.GetEntry()->GetPath());
	if (error.IsNotEmpty())
		return oTarnCookFail(info, error.GetPtr());
	return oTarnCookWrite(*animation, info);
}

oCAnimSetCooker::oCAnimSetCooker() : oIResourceCooker(*oCTRegisterClass<oCAnimSet>::MetaClass()) {}

// A set holds copies of its animations, so its cooked file depends on every source it names as
// well as on its own text. The text is parsed again here to learn those sources.
bool oCAnimSetCooker::IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info)
{
	if (!oIResourceCooker::IsCookUpToDate(variant, info))
		return false;
	oCTString<char> text, error;
	std::vector<oSSetEntrySource> entries;
	oCArchive* archive = info.GetEntry() ? info.GetEntry()->GetArchive() : nullptr;
	// A set whose entries cannot be listed counts as out of date. The reason found here is
	// dropped; Cook runs into the same problem and reports it.
	if (!archive || !oGetTextFileContent(info.GetSourceFilePath(), text) || !oParseSetSource("", text, entries, error))
		return false;
	auto const cooked = oGetFileLastModifTime(info.GetCookedPath());
	for (oSSetEntrySource const& e : entries)
	{
		oCArchiveEntry const* source = oFindSourceEntry(*archive, e.m_sPath);
		// A missing source also forces a cook, which then names the entry's line. Equal times
		// count as up to date.
		if (!source || oGetFileLastModifTime(source->GetSourcePath()) > cooked)
			return false;
	}
	return true;
}

bool oCAnimSetCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> text, error;
	oCTString<char> const& source = info.GetSourceFilePath();
	oCTResourcePtr<oCAnimSet> set = g_oAnimationSetLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// Entry paths are looked up in the archive that holds the set, so a set outside any archive
	// cannot be cooked.
	oCArchive* archive = info.GetEntry() ? info.GetEntry()->GetArchive() : nullptr;
	if (!archive)
		error.AddPrint("%s: belongs to no archive", source.GetPtr());
	else if (oReadSourceFile(source, text, error))
		oBuildAnimationSet(source.GetPtr(), text, *archive, *set, error);
	if (error.IsNotEmpty())
		return oTarnCookFail(info, error.GetPtr());
	return oTarnCookWrite(*set, info);
}
