/*
 * Ties each file written during a cook to the sources whose cooks wrote it, and deletes such a
 * file once none of those sources is left. While a source is open, the write observer collects
 * paths; EndSource stamps them with size and time and moves them into the output map, which Load
 * fills from disk and Save writes back. RemoveStale compares that map with the caller's live keys.
 * Load replaces the map, so it has to come before any recording, and the last source must be
 * closed before RemoveStale or Save, since its writes reach the map only then.
 */
#include "oCookOutputs.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Resource/oArchive.h"

static char const c_szOutputsHeader[] = "TarnCook outputs 1\n";

namespace
{
	struct SStamp
	{
		std::uint64_t m_uSize;
		std::int64_t m_iTime;
	};

	// A regular file's size and modification time; false for anything else
	// (missing, a folder, a link).
	bool Stamp(std::string const& path, SStamp& stamp)
	{
		// lstat does not follow a symbolic link, so a link is refused even when its target is a
		// regular file.
		struct stat st;
		if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
			return false;
		stamp.m_uSize = std::uint64_t(st.st_size);
		// Nanoseconds in one number: 2 s and 5 ns give 2000000005. The cast comes first so that
		// the product is taken in 64 bits.
		stamp.m_iTime = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
		return true;
	}

	// Tabs separate the fields of the list and newlines end its lines, so a name holding either
	// would break it. The cast keeps UTF-8 bytes from 0x80 up from counting as negative, and so as
	// below 0x20.
	bool HasControl(std::string const& text)
	{
		for (char c : text)
			if ((unsigned char)c < 0x20 || c == 0x7f)
				return true;
		return false;
	}

	// An output is a plain path inside the resource folder: relative, and
	// without empty, "." or ".." steps, so that no line can name a file
	// elsewhere.
	bool IsInsidePath(std::string const& path)
	{
		if (path.empty() || path[0] == '/' || HasControl(path))
			return false;
		size_t start = 0;
		// The bound is <= so that a trailing '/' yields one last, empty step: for "a/" start
		// becomes 2, the size, and the empty step is refused. For "a/b" start ends at 4 and the
		// loop stops.
		while (start <= path.size())
		{
			size_t end = path.find('/', start);
			if (end == std::string::npos)
				end = path.size();
			std::string const step = path.substr(start, end - start);
			if (step.empty() || step == "." || step == "..")
				return false;
			start = end + 1;
		}
		return true;
	}

	bool ParseUnsigned(std::string const& text, std::uint64_t& value)
	{
		// Nineteen digits reach at most 9999999999999999999, which fits 64 unsigned bits, so the
		// sum below cannot wrap.
		if (text.empty() || text.size() > 19)
			return false;
		value = 0;
		for (char c : text)
		{
			if (c < '0' || c > '9')
				return false;
			value = value * 10 + unsigned(c - '0');
		}
		return true;
	}

	// Empty fields are kept, so two tabs in a row give an empty field that Load can refuse, and an
	// empty line gives one empty field.
	void Split(std::string const& line, char separator, std::vector<std::string>& fields)
	{
		fields.clear();
		size_t start = 0;
		for (;;)
		{
			size_t const end = line.find(separator, start);
			fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
			if (end == std::string::npos)
				return;
			start = end + 1;
		}
	}
}

oCCookOutputs::oCCookOutputs(std::string const& root)
{
	std::error_code error;
	std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(root.empty() ? "." : root), error);
	if (error)
		absolute = std::filesystem::path(root);
	m_sRoot = absolute.lexically_normal().generic_string();
	// Normalising keeps a final '/', but _Relative expects the separator right after the root's
	// length.
	while (m_sRoot.size() > 1 && m_sRoot.back() == '/')
		m_sRoot.pop_back();
	m_sPath = m_sRoot + "/" + c_szFileName;
}

// The observer holds a bare pointer to this object, so it must be unset before the object goes.
oCCookOutputs::~oCCookOutputs() { Stop(); }

oCCookOutputs::ELoad oCCookOutputs::Load(std::string& error)
{
	m_aOutputs.clear();
	error.clear();
	if (!oFile::GetFileExists(m_sPath.c_str()))
		return Missing;
	oCTVector<std::uint8_t> bytes;
	if (!oGetBinaryFileContent(oCTStr<char>(m_sPath.c_str()), bytes))
	{
		error = "cannot be read";
		return Damaged;
	}
	if (bytes.GetLength() == 0)
		return Missing;
	std::string const text(reinterpret_cast<char const*>(bytes.GetData()), bytes.GetLength());
	size_t const headerLength = sizeof(c_szOutputsHeader) - 1;
	if (text.compare(0, headerLength, c_szOutputsHeader) != 0)
	{
		error = "line 1: not a list of TarnCook outputs (version 1)";
		return Damaged;
	}
	// Lines are gathered in a local map and swapped in only at the end: a damaged line leaves
	// m_aOutputs empty, so nothing is removed on the strength of half a list.
	std::map<std::string, SOutput> outputs;
	std::vector<std::string> fields;
	unsigned lineNumber = 1;
	for (size_t start = headerLength; start < text.size();)
	{
		++lineNumber;
		size_t const end = text.find('\n', start);
		std::string const where = "line " + std::to_string(lineNumber) + ": ";
		// Save ends each line with a newline, so a last line without one counts as truncated even
		// if its fields look whole.
		if (end == std::string::npos)
		{
			error = where + "cut short";
			return Damaged;
		}
		std::string const line = text.substr(start, end - start);
		start = end + 1;
		Split(line, '\t', fields);
		std::uint64_t size = 0, time = 0;
		// ParseUnsigned takes digits only, so the sign of a time before 1970 is cut off here and
		// put back below: "-5" is parsed as 5 and stored as -5.
		bool const negative = fields.size() > 1 && !fields[1].empty() && fields[1][0] == '-';
		// The field count is tested first because the later branches index fields 0 to 2.
		if (fields.size() < 4)
			error = where + "expected a size, a time, an output and its sources";
		else if (!ParseUnsigned(fields[0], size) || !ParseUnsigned(negative ? fields[1].substr(1) : fields[1], time))
			error = where + "the size or the time is not a number";
		else if (!IsInsidePath(fields[2]) || fields[2] == c_szFileName)
			error = where + "the output '" + fields[2] + "' is not a path inside the resource folder";
		else if (outputs.count(fields[2]))
			error = where + "the output '" + fields[2] + "' is listed twice";
		if (!error.empty())
			return Damaged;
		SOutput& output = outputs[fields[2]];
		output.m_uSize = size;
		output.m_iTime = negative ? -std::int64_t(time) : std::int64_t(time);
		for (size_t i = 3; i < fields.size(); ++i)
		{
			if (fields[i].empty() || HasControl(fields[i]))
			{
				error = where + "an empty or unreadable source";
				return Damaged;
			}
			output.m_aSources.insert(fields[i]);
		}
	}
	m_aOutputs.swap(outputs);
	return Loaded;
}

void oCCookOutputs::Listen() { oFile::SetWriteObserver(&oCCookOutputs::_OnWrite, this); }

void oCCookOutputs::Stop()
{
	EndSource();
	oFile::SetWriteObserver(nullptr, nullptr);
}

void oCCookOutputs::BeginSource(std::string const& sourcePath)
{
	EndSource();
	// A source whose key cannot be written as one field records nothing.
	m_sSource = sourcePath.empty() ? std::string() : SourceKey(sourcePath);
	if (HasControl(m_sSource))
		m_sSource.clear();
}

void oCCookOutputs::BeginEntry(oCArchiveEntry const& entry) { BeginSource(entry.GetSourcePath().GetPtr()); }

// Stamps are taken here, not at each write, so a file written several times gets its final size
// and time. The source joins those already recorded: a file written for A and later for B lists
// both, and goes only when neither is live.
void oCCookOutputs::EndSource()
{
	if (m_sSource.empty())
		return;
	for (std::string const& written : m_aWritten)
	{
		SStamp stamp;
		// Gone again (a failed cook removes its file), or not a plain file.
		if (!Stamp(m_sRoot + "/" + written, stamp))
			continue;
		SOutput& output = m_aOutputs[written];
		output.m_uSize = stamp.m_uSize;
		output.m_iTime = stamp.m_iTime;
		output.m_aSources.insert(m_sSource);
	}
	m_aWritten.clear();
	m_sSource.clear();
}

std::string oCCookOutputs::_Relative(std::string const& path) const
{
	std::error_code error;
	std::filesystem::path const absolute = std::filesystem::absolute(std::filesystem::path(path), error);
	if (error)
		return std::string();
	std::string const normal = absolute.lexically_normal().generic_string();
	// The character after the root must be '/': with the root "/data/res", the path "/data/res2/a"
	// shares the prefix but lies outside. The root itself also gives an empty string.
	if (normal.size() <= m_sRoot.size() + 1 || normal.compare(0, m_sRoot.size(), m_sRoot) != 0 || normal[m_sRoot.size()] != '/')
		return std::string();
	return normal.substr(m_sRoot.size() + 1);
}

std::string oCCookOutputs::SourceKey(std::string const& path) const
{
	std::string const relative = _Relative(path);
	if (relative.empty())
	{
		std::error_code error;
		return std::filesystem::absolute(std::filesystem::path(path), error).lexically_normal().generic_string();
	}
	return relative;
}

void oCCookOutputs::_OnWrite(void* user, char const* path)
{
	oCCookOutputs& self = *static_cast<oCCookOutputs*>(user);
	if (self.m_sSource.empty())
		return;
	std::string relative = self._Relative(path);
	// What cannot be written back as one field of a line is never recorded,
	// hence never removed.
	if (!IsInsidePath(relative) || relative == c_szFileName)
		return;
	self.m_aWritten.push_back(std::move(relative));
}

unsigned oCCookOutputs::RemoveStale(std::set<std::string> live)
{
	unsigned removed = 0;
	// One pass is not enough, as a removed source may orphan outputs already passed in map order.
	// Say "a.out" comes from "b.src", itself generated from a deleted "c.src": the first pass
	// keeps a.out, removes b.src and strikes it from live; the second removes a.out.
	for (bool again = true; again;)
	{
		again = false;
		for (auto it = m_aOutputs.begin(); it != m_aOutputs.end();)
		{
			SOutput& output = it->second;
			for (auto source = output.m_aSources.begin(); source != output.m_aSources.end();)
				source = live.count(*source) ? std::next(source) : output.m_aSources.erase(source);
			if (!output.m_aSources.empty())
			{
				++it;
				continue;
			}
			std::string const path = m_sRoot + "/" + it->first;
			SStamp stamp;
			if (!Stamp(path, stamp))
				; // gone already, or no longer a plain file
			else if (stamp.m_uSize != output.m_uSize || stamp.m_iTime != output.m_iTime)
				std::printf("TarnCook: kept %s: its source is gone, but it changed since the cook wrote it\n", it->first.c_str());
			else if (unlink(path.c_str()) != 0)
				std::fprintf(stderr, "TarnCook: cannot remove %s, whose source is gone\n", it->first.c_str());
			else
			{
				++removed;
				std::printf("TarnCook: removed %s, whose source is gone\n", it->first.c_str());
				// A source the cook generated goes with its cooked files.
				if (live.erase(it->first))
					again = true;
			}
			// The record goes even when the file was kept because it changed, so later runs leave
			// that file alone unless a cook writes it again.
			it = m_aOutputs.erase(it);
		}
	}
	return removed;
}

bool oCCookOutputs::Save()
{
	std::string text(c_szOutputsHeader);
	for (auto const& [name, output] : m_aOutputs)
	{
		SStamp stamp;
		if (!Stamp(m_sRoot + "/" + name, stamp))
			continue;
		// The recorded size and time are written, not the fresh stamp, so a file changed since its
		// cook still shows as changed in the next run.
		text += std::to_string(output.m_uSize);
		text += '\t';
		text += std::to_string(output.m_iTime);
		text += '\t';
		text += name;
		for (std::string const& source : output.m_aSources)
		{
			text += '\t';
			text += source;
		}
		text += '\n';
	}
	oCreateDirectory(oFilePath::GetDirectory(oCTStr<char>(m_sPath.c_str())), oSDirectoryCreate::AcceptExisting, true);
	if (!oWriteBinaryFile(oCTStr<char>(m_sPath.c_str()), text.data(), text.size()))
	{
		std::fprintf(stderr, "TarnCook: cannot write %s\n", m_sPath.c_str());
		return false;
	}
	return true;
}
