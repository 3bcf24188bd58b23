#pragma once
// Info feeds: objects that describe themselves on request as named
// properties (and named files). Registered feeds sit on one global list
// ordered by descending level (the newest first among equal levels); a report
// asks every feed of a minimum level to append its properties to a receiver.
// Receivers collect the pairs (oCBasicInfoFeedParam) or print them into a
// text (oCStringInfoFeedParam). Used from one thread at a time.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

#include <utility>

class oIInfoFeedParam;

class oIInfoFeed
{
public:
	explicit oIInfoFeed(int level) : m_iLevel(level) {}
	oIInfoFeed(oIInfoFeed const& o) : m_iLevel(o.m_iLevel) {}
	oIInfoFeed& operator=(oIInfoFeed const&) = delete;

	virtual oCTStr<char> GetFeedName() const = 0;
	virtual void AppendFeed(oIInfoFeedParam& receiver) const = 0;
	// Leaves the global list.
	virtual ~oIInfoFeed();

	int GetLevel() const { return m_iLevel; }

	void Register();
	void Unregister();
	bool IsRegistered() const;
	static oCTVector<oIInfoFeed*> const& GetAllFeeds();

private:
	int m_iLevel;
};

class oIInfoFeedParam
{
public:
	virtual void AddFile(oCTStr<char> const& name, oCTStr<char> const& path, bool flag) = 0;
	virtual void AddProperty(oCTStr<char> const& name, oCTStr<char> const& value) = 0;
	virtual ~oIInfoFeedParam() = default;

	void AddBooleanProperty(oCTStr<char> const& name, bool value);
	void AddIntegerProperty(oCTStr<char> const& name, unsigned value);
	void AddIntegerProperty(oCTStr<char> const& name, int value);
	void AddFloatProperty(oCTStr<char> const& name, float value);
};

// A feed of level 0 with one property, "Value".
class oCBasicInfoFeed : public oIInfoFeed
{
public:
	oCBasicInfoFeed() : oIInfoFeed(0) {}
	explicit oCBasicInfoFeed(oCTStr<char> const& name) : oIInfoFeed(0), m_sName(name) {}
	oCBasicInfoFeed(oCTStr<char> const& name, oCTStr<char> const& value) : oIInfoFeed(0), m_sName(name), m_sValue(value) {}

	oCTStr<char> GetFeedName() const override { return m_sName; }
	void AppendFeed(oIInfoFeedParam& receiver) const override;

	oCTString<char> m_sName;
	oCTString<char> m_sValue;
};

class oCBasicInfoFeedParam : public oIInfoFeedParam
{
public:
	typedef std::pair<oCTString<char>, oCTString<char>> oCPair;

	void AddFile(oCTStr<char> const& name, oCTStr<char> const& path, bool flag) override;
	void AddProperty(oCTStr<char> const& name, oCTStr<char> const& value) override;

	oCTVector<oCPair> m_aFiles;
	oCTVector<oCPair> m_aProperties;
};

class oCStringInfoFeedParam : public oIInfoFeedParam
{
public:
	explicit oCStringInfoFeedParam(oCTString<char>& out) : m_psOut(&out) {}
	oCStringInfoFeedParam(oCStringInfoFeedParam const&) = default;
	oCStringInfoFeedParam& operator=(oCStringInfoFeedParam const&) = default;

	// " * name : value\n"
	void AddProperty(oCTStr<char> const& name, oCTStr<char> const& value) override;
	// " * name : 'path'\n"
	void AddFile(oCTStr<char> const& name, oCTStr<char> const& path, bool flag) override;

	// Every registered feed of at least minimumLevel: prefix, " (level) ",
	// name, suffix, then its properties. Empty prefix and suffix stand for
	// "\n==== " and " ====\n".
	static void AppendAllFeeds(oCTString<char>& out, oCTStr<char> const& prefix = c_sEmpty,
		oCTStr<char> const& suffix = c_sEmpty, int minimumLevel = 0);

private:
	oCTString<char>* m_psOut;
};
