#pragma once
// The text object format (".ot"): a line-oriented, readable form of an
// object graph. Written at version 1.15; read from 1.0 to 1.15.

#include "Serialization/oSerializer.h"
#include "Serialization/oSerializerStream.h"

class oCFileTextStream;

class oCTextSaver : public oISerializer
{
public:
	oCTextSaver();
	~oCTextSaver() override;

	bool Open(char const* path);
	bool Open(oIWriteTextStream& stream);
	void Close();

	bool IsSaving() const override { return true; }
	bool ProcessObjectAndPointers(oISerializable& main, char const* name) override;
	void AddDebug(char const* text) override;
	bool Serialize(oISerializable*& ptr, char const* name) override;
	bool Serialize(oISerializable& obj, char const* name) override;
	bool Serialize(int& v, char const* name) override;
	bool Serialize(unsigned int& v, char const* name) override;
	bool Serialize(long long& v, char const* name) override;
	bool Serialize(unsigned long long& v, char const* name) override;
	bool Serialize(float& v, char const* name) override;
	bool Serialize(bool& v, char const* name) override;
	bool Serialize(unsigned char& v, char const* name) override;
	bool Serialize(oCTString<char>& v, char const* name) override;
	bool Serialize(oCTString<wchar_t>& v, char const* name) override;
	bool Serialize(char* buffer, unsigned length, char const* name) override;
	bool Serialize(void* data, unsigned size, char const* name) override;
	oCVersion GetFileVersion() const override { return oCVersion(c_uTextMajorVersion, c_uTextMinorVersion); }
	using oISerializer::Serialize;

private:
	bool _WriteHeader();
	bool _Line(char const* format, ...) __attribute__((format(printf, 2, 3)));
	// Lines of the objects are built in one kept buffer without a format
	// parser: _Begin, then _Add..., then _End writes the line.
	void _Begin();
	void _Add(char const* text);
	void _Add(char c) { m_sLine += c; }
	// Appended in the line's own block while it has room, an empty line's too.
	void _Add(char const* text, unsigned length);
	void _AddName(char const* prefix, char const* name);
	void _AddNumber(long long v);
	void _AddNumber(unsigned long long v);
	bool _End();
	bool _WriteString(char const* text, char const* name);
	unsigned _FindClassIndex(unsigned classId) const;

	oCTSerializerStream<oIWriteTextStream, oCFileTextStream> m_oStream;
	oCTString<char> m_sLine;
	unsigned m_uIndent = 0;
};

class oCTextLoader : public oISerializer
{
public:
	static constexpr unsigned c_uLineBufferSize = 65000;

	oCTextLoader();
	~oCTextLoader() override;

	bool Open(char const* path);
	bool Open(oIReadTextStream& stream);
	void Close();

	oCTStr<char> GetDebugDataSourceName() const override;
	// The number of the last line read (1 for the first), for the reports
	// of a read that failed.
	unsigned GetLineNumber() const { return m_uLineNumber; }
	bool IsSaving() const override { return false; }
	bool ProcessObjectAndPointers(oISerializable& main, char const* name) override;
	bool Serialize(oISerializable*& ptr, char const* name) override;
	bool Serialize(oISerializable& obj, char const* name) override;
	bool Serialize(int& v, char const* name) override;
	bool Serialize(unsigned int& v, char const* name) override;
	bool Serialize(long long& v, char const* name) override;
	bool Serialize(unsigned long long& v, char const* name) override;
	bool Serialize(float& v, char const* name) override;
	bool Serialize(bool& v, char const* name) override;
	bool Serialize(unsigned char& v, char const* name) override;
	bool Serialize(oCTString<char>& v, char const* name) override;
	bool Serialize(oCTString<wchar_t>& v, char const* name) override;
	bool Serialize(char* buffer, unsigned length, char const* name) override;
	bool Serialize(void* data, unsigned size, char const* name) override;
	oCVersion GetFileVersion() const override { return m_oReadVersion; }
	using oISerializer::Serialize;

private:
	bool _ReadHeader();
	// Reads one raw line into the buffer; false at the end or on error.
	bool _ReadRawLine(oCTStr<char>& line);
	// The value of the next data line; empty at the end. False on a read error.
	bool _NextValue(oCTStr<char>& value);
	// The full next data line (tabs skipped).
	bool _NextDataLine(oCTStr<char>& line);
	// A class-table index "C<n>" of the table read.
	bool _ParseClassIndex(oCTStr<char> const& value, unsigned& index) const;
	// The graph read in this format: a section is the line "*Classes=N" or
	// "*Objects=N" and its entries, "*ClassI=Name[id](major.minor)" (then
	// "<[superId]" for a derived class) and "*SingleObjectI=CK" (table entry
	// K; before 1.10 "Name[id]..." or a bare name); a block is the line
	// "name=CK" (before 1.10 the class chain "Name[id](major.minor)..."),
	// then its fields between "{" and "}".
	bool _ReadSectionBegin(unsigned& count) override;
	bool _ReadSectionEnd() override;
	bool _ReadClassEntry(oCMetaClassSaveInfo& entry) override;
	bool _ReadListedClass(oCMetaClassLister const& registry, oIMetaClass const*& meta) override;
	bool _ReadBlockBegin(unsigned& index) override;
	bool _HarvestOldBlockClasses(oISerializable& obj) override;
	bool _ReadBlockEnd() override;

	oCTSerializerStream<oIReadTextStream, oCFileTextStream> m_oStream;
	// Each reader has its own line buffer, so a Serialize may open another
	// reader without disturbing this one.
	oCTVector<char> m_acLine;
	// The line value that began the object block being read (a view of the
	// line buffer).
	oCTStr<char> m_sBlockValue;
	bool m_bReadError = false;
	// A block's opening brace is skipped by its first field; a block whose
	// object reads no field still has it to come at its end.
	bool m_bOpenBracePending = false;
	unsigned m_uEmptyLines = 0;
	unsigned m_uLineNumber = 0;
};

class oCTextLoaderHarvester : public oIClassInfoHarvester
{
public:
	oCTextLoaderHarvester(oISerializer& s, oISerializable& obj, oCTStr<char> const& value) : m_oSerializer(s), m_oObject(obj), m_sValue(value) {}
	bool OnNewClass(oCTStr<char> const& name, unsigned classId, unsigned major, unsigned minor) override;

private:
	oISerializer& m_oSerializer;
	oISerializable& m_oObject;
	oCTStr<char> m_sValue;
	unsigned m_uPos = 0;
	bool m_bDone = false;
	int m_iSkip = 0;
};
