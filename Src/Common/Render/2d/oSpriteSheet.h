#pragma once
// oCSpriteSheet ("*.ini", served by g_oSpriteSheetLibrary): the frame ranges
// of the animations laid out on one sprite texture, read from an INI file
// beside it, so that sprite animation definitions take their ranges by name
// from one place. The sheet holds no texture and draws nothing.
//
//     ; ui/Sprites/Hero.ini
//     [Animations]
//     Anim0Name = Walk
//     Anim0Start = 0
//     Anim0End = 5
//     Anim1Name = Jump
//     Anim1Start = 6
//     Anim1End = 7
//
//     oCTResourcePtr<oCSpriteSheet> sheet = oCSpriteSheet::Request(oCResourceRef("ui", "Sprites/Hero.ini"), oCRscRequest(0));
//     oCSpriteAnimDef walk;
//     walk.m_sName = "Walk";
//     sheet->ApplySettings(walk);          // frames 0 to 5; fps, loop and flip untouched
//
// Only section "Animations" is read, numbered from 0 without gaps: the first
// missing "Anim<n>Name" ends the list. A missing start or end, or one that
// does not begin with a number, is 0. A name given twice is kept twice and
// the first one applies. Names compare by case. A file that cannot be read
// fails the load with an error: the library's empty default sheet serves,
// which changes no definition. Main thread only.

#include "Kernel/Containers/oMap.h"
#include "Kernel/Strings/oString.h"
#include "Render/2d/oSpriteAnimation.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCSpriteSheet : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCSpriteSheet, oIResource, 42031680)
public:
	static constexpr char const* c_szSection = "Animations";

	oCSpriteSheet() = default;
	~oCSpriteSheet() override;

	// From g_oSpriteSheetLibrary; empty when the library gives nothing.
	static oCTResourcePtr<oCSpriteSheet> Request(oCResourceRef const& ref, oCRscRequest const& request);

	// The start and end frames of the first animation named exactly as def
	// (an empty name takes nothing).
	void ApplySettings(oCSpriteAnimDef& def) const;

	// Reads the entry's source file. False, with an error and nothing added,
	// when it cannot be read.
	bool LoadFromEntry() override;
	// The base's, and no path (the animations stay as they are).
	void LoadDefault() override;
	// Forgets the path and every animation.
	void Unload() override;

	oCTMap<oCTString<char>, oCSpriteAnimDef> const& GetAnimations() const { return m_oAnimations; }
	// The file last read; empty when nothing is loaded.
	oCTString<char> const& GetPath() const { return m_sPath; }

private:
	oCTMap<oCTString<char>, oCSpriteAnimDef> m_oAnimations;
	oCTString<char> m_sPath;
};

extern oCTLibrary<oCSpriteSheet> g_oSpriteSheetLibrary;
