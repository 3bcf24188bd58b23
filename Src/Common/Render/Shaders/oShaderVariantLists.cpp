// The lists of permutation words built ahead of time for one shader: for
// cooking, from the shader's profile in the cooking platforms file or from
// the usage records under "_ShaderUse/"; for loading, from the ".VariantList"
// file beside the shader.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"

namespace
{
	typedef oCTVector<oCTString<char>, oCBasicAllocator, 0> oCTokens;

	struct oSVariantExludeRule
	{
		unsigned m_uRuleNumber = 0;
		uint64_t m_u64Mask = 0;
		uint64_t m_u64Value = 0;
	};

	// A whole decimal number, nothing before or after it.
	bool ParseUnsigned(oCTStr<char> const& text, uint64_t& value)
	{
		// The copy gives strtoull a string of its own to scan up to the terminator, which the last
		// test relies on.
		oCTString<char> const copy(text);
		char const* begin = copy.GetPtr();
		// strtoull itself would skip leading blanks and accept a sign, turning "-1" into a huge
		// value, so the first character must be a digit. Empty text fails here too.
		if (*begin < '0' || *begin > '9')
			return false;
		char* end = nullptr;
		// strtoull reports overflow through errno and never resets it, so a stale error would
		// reject a good number. "12a" stops at the 'a' and fails on *end. value is written on
		// success alone.
		errno = 0;
		unsigned long long const v = std::strtoull(begin, &end, 10);
		if (errno || *end)
			return false;
		value = v;
		return true;
	}

	// A field of width 3 at bit 4 gives (8 - 1) << 4 = 0x70. The width must stay below 64 for the
	// shift to be defined.
	uint64_t FieldMask(oSShaderCompileParamDesc const& field) { return ((uint64_t(1) << field.m_uWidth) - 1) << field.m_uFirstBit; }

	// The words of a list with a set beside it, so that adding once stays
	// linear however many words a profile enumerates.
	struct oSWordList
	{
		// Holds a reference to the caller's vector, which must outlive it. Seeding the set with
		// the words already there keeps AddOnce from repeating them.
		explicit oSWordList(oCTVector<unsigned long long>& words) : m_aWords(words), m_oSeen(words.begin(), words.end()) {}
		void AddOnce(uint64_t word)
		{
			if (m_oSeen.insert(word).second)
				m_aWords.AddCopy(word);
		}
		oCTVector<unsigned long long>& m_aWords;
		std::unordered_set<uint64_t> m_oSeen;
	};

	// The profile's exclude rules kept for the platform.
	void ReadExcludeRules(oCConfigFile const& file, oCTStr<char> const& profile, oCTStr<char> const& platform, oCTVector<oSVariantExludeRule>& rules)
	{
		// Keys run Exclude0, Exclude1 and so on, and the first one missing ends the scan, so a gap
		// in the numbering hides every rule after it.
		for (unsigned n = 0;; ++n)
		{
			char key[24];
			std::snprintf(key, sizeof(key), "Exclude%u", n);
			oCTString<char> text;
			if (!file.ReadString(profile, oCTStr<char>(key), text))
				return;
			oSVariantExludeRule rule;
			rule.m_uRuleNumber = n;
			bool kept = true;
			oCTokens terms;
			oCTStr<char>(text).Split('/', terms);
			for (oCTString<char> const& term : terms)
			{
				oCTokens parts;
				oCTStr<char>(term).Split('=', parts, true);
				if (parts.GetLength() != 2)
					continue;
				// A platform term decides whether the rule applies at all and adds nothing to the
				// mask. "PLATFORM=X" drops the rule on every platform but X, "PLATFORM=!X" drops
				// it on X.
				if (parts[0] == oCTStrLiteral<char>("PLATFORM"))
				{
					bool const negated = parts[1].StartsWith(oCTStrLiteral<char>("!"));
					oCTString<char> name;
					parts[1].CopyRangeTo(negated ? 1 : 0, parts[1].GetLength() - (negated ? 1 : 0), name);
					if ((name == platform) == negated)
					{
						kept = false;
						break;
					}
					continue;
				}
				oSShaderCompileParamDesc const* field = oCShaderCompileParam::FindParamDescription(parts[0]);
				uint64_t value = 0;
				if (!field || !ParseUnsigned(parts[1], value))
					continue;
				// The whole field is compared, so that a term asking 1 does not
				// also exclude 5 on a three-bit field.
				// A value wider than its field matches no word: the rule is void.
				if (value >> field->m_uWidth)
					kept = false;
				// Terms on different fields add up, and a word must match all of them to be
				// excluded. With a 3-bit field at bit 4, the value 1 gives mask 0x70 and value
				// 0x10.
				rule.m_u64Mask |= FieldMask(*field);
				rule.m_u64Value |= (value << field->m_uFirstBit) & FieldMask(*field);
			}
			// A rule left without any field term has mask 0 and value 0, which would match every
			// word and empty the whole list.
			if (kept && rule.m_u64Mask)
				rules.AddCopy(rule);
		}
	}

	// One list of values per field, in table order; false with an error when a
	// value does not fit its field.
	bool ReadValueLists(oCConfigFile const& file, oCTStr<char> const& profile, oCTVector<oCTVector<uint64_t>>& lists)
	{
		oSShaderCompileParamDesc const* fields = oCShaderCompileParam::GetParamDescriptions();
		for (unsigned k = 0; k < oCShaderCompileParam::GetParamDescriptionsCount(); ++k)
		{
			// Each field gets a list even when the profile doesn't mention it, because Run pairs
			// list k with field k.
			oCTVector<uint64_t>& list = lists.Add();
			oCTString<char> text;
			if (!file.ReadString(profile, fields[k].m_sName, text) || text.IsEmpty())
			{
				// A single 0 rather than an empty list: an empty one would make the candidate
				// product 0 and stop the recursion from reaching any word.
				list.AddCopy(0);
				continue;
			}
			oCTokens tokens;
			oCTStr<char>(text).Split('/', tokens, true);
			for (oCTString<char> const& token : tokens)
			{
				uint64_t value = 0;
				// A token that isn't a plain number counts as 0; a number too wide for the field
				// fails the whole profile.
				if (!ParseUnsigned(token, value))
					value = 0;
				if (value >> fields[k].m_uWidth)
				{
					oReportError("ShaderVariants", "profile '%s': %s value %s does not fit the field", oCTString<char>(profile).GetPtr(),
						fields[k].m_sName.GetPtr(), token.GetPtr());
					return false;
				}
				list.AddCopy(value);
			}
		}
		return true;
	}

	// Walks the cartesian product of the value lists, one field per recursion level, and keeps the
	// words that pass the filters. It holds references, so lists, rules and words must outlive the
	// run.
	struct oSEnumeration
	{
		oCTVector<oCTVector<uint64_t>> const& m_aLists;
		oCTVector<oSVariantExludeRule> const& m_aRules;
		oSWordList& m_oWords;

		void Run(unsigned k, uint64_t partial)
		{
			// All fields are set, so partial is a complete word. The filters wait until here
			// because both validity and rules may depend on several fields together.
			if (k == m_aLists.GetLength())
			{
				if (!oCShaderCompileParam(partial).IsConfigurationValid())
					return;
				for (oSVariantExludeRule const& rule : m_aRules)
					if ((partial & rule.m_u64Mask) == rule.m_u64Value)
						return;
				m_oWords.AddOnce(partial);
				return;
			}
			// The last field varies fastest. With two fields, {0, 1} at bit 0 and {0, 2} at bit 1,
			// the words come out as 0, 4, 1, 5. The values were checked against the field widths
			// on reading, so the OR can't spill into a neighbour.
			unsigned const first = oCShaderCompileParam::GetParamDescriptions()[k].m_uFirstBit;
			for (uint64_t v : m_aLists[k])
				Run(k + 1, partial | (v << first));
		}
	};

	void AddUsageRecords(oCTStr<char> const& shaderName, oSWordList& words)
	{
		oCTString<char> folder(g_oArchiveManager.GetRootDirectory());
		oFilePath::AddEndingSeparatorIfNone(folder);
		folder += "_ShaderUse/";
		if (!oDirectoryExists(folder))
			return;
		oCTString<char> filter(shaderName);
		filter += "~*";
		oCDirectoryContent files;
		if (!oGetDirectoryFilesRecursive(folder, files, filter, false))
			return;
		for (oSDirectoryContentEntry const& file : files)
		{
			oCTStr<char> const name = oFilePath::GetFileName(file.m_sName);
			if (!name.EndsWith(oCTStrLiteral<char>(".ShaderUse")))
				continue;
			// For "name~123.ShaderUse" the tail is "123.ShaderUse" and the digits "123". Taking
			// the last '~' allows one in the shader's name, and a record whose remainder isn't a
			// number is skipped.
			uint32_t const tilde = name.FindLastIndex('~');
			oCTString<char> tail, digits;
			name.CopyRangeTo(tilde + 1, name.GetLength() - tilde - 1, tail);
			oCTStr<char>(tail).Replace(oCTStrLiteral<char>(".ShaderUse"), oCTStrLiteral<char>(""), digits);
			uint64_t word = 0;
			if (ParseUnsigned(digits, word))
				words.AddOnce(word);
		}
	}
} // namespace

// Picks one source of words: the profile named after the shader, else the "Default" one, else the
// usage records. Without a platforms file it succeeds and adds nothing. On false, words is
// untouched, since it is filled after all checks have passed.
bool oCShaderVariant::GetShaderUseVariantsForCooking(oCTStr<char> const& shaderPath, oCTVector<unsigned long long>& words,
	oCTStr<char> const& platform)
{
	oCTString<char> path;
	g_oArchiveManager.GetCookingPlatformsFileName(path);
	oCConfigFile file;
	if (!oFile::GetFileExists(path) || !file.Open(path))
		return true;
	oCTString<char> const shaderName = oFilePath::GetFileNameWithoutAllExtensions(shaderPath);
	oCTStrLiteral<char> const section("CookVariantProfiles");
	oCTString<char> profile;
	if (!file.ReadString(section, shaderName, profile) || profile.IsEmpty())
	{
		profile.Clear();
		file.ReadString(section, oCTStrLiteral<char>("Default"), profile);
	}
	// Usage records count just when no profile applies; the two sources are never merged.
	if (profile.IsEmpty())
	{
		oSWordList list(words);
		AddUsageRecords(shaderName, list);
		return true;
	}
	oCTVector<oSVariantExludeRule> rules;
	ReadExcludeRules(file, profile, platform, rules);
	oCTVector<oCTVector<uint64_t>> lists;
	if (!ReadValueLists(file, profile, lists))
		return false;
	// Counts combinations before any exclude rule or validity test, so lists of 2, 3 and 4 values
	// count as 24 even if few survive. This bounds the recursion's work, not the length of the
	// result.
	uint64_t candidates = 1;
	for (oCTVector<uint64_t> const& list : lists)
	{
		candidates *= list.GetLength();
		// Testing after each factor, not once at the end, stops the product long before it could
		// wrap around 64 bits and look small.
		if (candidates > c_uMaxCookVariantCandidates)
		{
			oReportError("ShaderVariants", "profile '%s' of '%s' asks for more than %u candidate words", profile.GetPtr(), shaderName.GetPtr(),
				c_uMaxCookVariantCandidates);
			return false;
		}
	}
	oSWordList list(words);
	oSEnumeration{lists, rules, list}.Run(0, 0);
	return true;
}

// Appends the words in file order, with no check for duplicates or validity. A missing or
// unreadable file leaves words as it was.
void oCShaderVariant::GetShaderUseVariantsForLoading(oCTStr<char> const& shaderPath, oCTVector<unsigned long long>& words)
{
	oCTString<char> path = oFilePath::GetDirectory(shaderPath);
	path += oFilePath::GetFileNameWithoutAllExtensions(shaderPath);
	path += ".VariantList";
	oCTVector<std::uint8_t> bytes;
	if (!oFile::GetFileExists(path) || !oGetBinaryFileContent(path, bytes))
		return;
	// Eight bytes per word; an incomplete tail is ignored, so 20 bytes give two words.
	for (unsigned at = 0; at + 8 <= bytes.GetLength(); at += 8)
	{
		uint64_t word = 0;
		// Lowest byte first whatever the host's byte order: 05 01 followed by six zeros reads as
		// 0x105. The widening cast comes before the shift because b reaches 7, a shift of 56 bits.
		for (unsigned b = 0; b < 8; ++b)
			word |= uint64_t(bytes[at + b]) << (8 * b);
		words.AddCopy(word);
	}
}
