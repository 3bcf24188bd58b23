#pragma once
// The files TarnCook wrote, each with the sources whose cooks wrote it, kept
// in "_Cooking/TarnCook.outputs" of the resource folder, so that a later cook
// removes what no source produces any more: the cooked files of a source
// that was moved or deleted (and, in turn, the cooked files of a generated
// source removed so). Only files listed there are ever removed, and only
// while they are as the cook left them (same size and modification time):
// a file the cook never wrote, or one changed since, stays.
//
//     oCCookOutputs outputs(root);
//     std::string error;
//     if (outputs.Load(error) == oCCookOutputs::Damaged) ... // say so, remove nothing, keep the file
//     outputs.Listen();
//     outputs.BeginSource(entry.GetSourcePath()); ... cook ...; outputs.EndSource();
//     outputs.Stop();
//     outputs.RemoveStale(liveSources);  // the sources of every entry scanned
//     outputs.Save();
//
// The file, one line per output, paths relative to the resource folder (a
// source outside it absolute), fields separated by tabs:
//
//     TarnCook outputs 1
//     <size in bytes> <modification time in ns> <output> <source> [<source> ...]

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class oCArchiveEntry;

class oCCookOutputs
{
public:
	static constexpr char const* c_szFileName = "_Cooking/TarnCook.outputs";

	enum ELoad
	{
		Missing, // no file, or an empty one: nothing is known to be the cook's
		Loaded,
		Damaged, // error says where and why; nothing may be removed
	};

	// root: the resource folder, with or without its final '/'.
	explicit oCCookOutputs(std::string const& root);
	~oCCookOutputs();
	oCCookOutputs(oCCookOutputs const&) = delete;
	oCCookOutputs& operator=(oCCookOutputs const&) = delete;

	ELoad Load(std::string& error);
	// Every file written through the engine's file functions from Listen to
	// Stop while a source is open is recorded as that source's output.
	void Listen();
	void Stop();
	void BeginSource(std::string const& sourcePath);
	void BeginEntry(oCArchiveEntry const& entry);
	void EndSource();

	// The key of a source path: relative to the resource folder, or absolute
	// when outside it.
	std::string SourceKey(std::string const& path) const;
	// Removes each recorded output none of whose sources is live (keys, as
	// SourceKey makes them), when it is as the cook left it; a removed
	// output that was itself a live source takes its own outputs with it.
	// Prints a line per file removed or kept; answers how many were removed.
	unsigned RemoveStale(std::set<std::string> live);
	// Writes the file whole (replacing the previous one in one step), without
	// the outputs that no longer exist. False with a line on stderr on failure.
	bool Save();

	std::string const& GetPath() const { return m_sPath; }

private:
	struct SOutput
	{
		std::uint64_t m_uSize = 0;
		std::int64_t m_iTime = 0;
		std::set<std::string> m_aSources;
	};
	static void _OnWrite(void* user, char const* path);
	// The path relative to the resource folder; empty when outside it.
	std::string _Relative(std::string const& path) const;

	std::string m_sRoot; // absolute, normalised, without a final '/'
	std::string m_sPath;
	std::map<std::string, SOutput> m_aOutputs;
	std::string m_sSource;
	std::vector<std::string> m_aWritten;
};
