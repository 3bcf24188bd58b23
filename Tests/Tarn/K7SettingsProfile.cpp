// The settings profile: its stored form typed by hand for each minor that
// added or dropped a field, in both formats; the defaults; the ranges a file
// cannot break; and the choices its Apply operations make (start size,
// audio driver, voice language, gamma, the VCA order, the shared interact
// key).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GlEngine/oScreenDevice.h"
#include "Input/oInputModule.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Support/TestSerialization.h"
#include "Tarn/App/oK7SettingsProfile.h"

namespace
{
	// Takes a capital letter only: the key is found by its distance from 'A', so the letters must
	// lie in a row in the enum. Key('E') is oSInputKey::A + 4.
	oSInputKey::EType Key(char c) { return oSInputKey::EType(oSInputKey::A + (c - 'A')); }

	// One stored field: its kind, text name and value as the table of the
	// stored form gives them, and the minor that added it.
	struct oSField
	{
		char m_cKind; // b bool, s string, u unsigned, i signed, f float, r resolution, k key array
		// Written to the text form only; the binary form knows a field by its place. The
		// resolution and the key array leave it empty because TextFile writes their lines itself.
		// The tests also look fields up by it, so it must not be null.
		char const* m_szName;
		std::string m_sValue;
		// Tells when a field came in, never when it went: the string dropped after 1.7 is still
		// written for minor 8, since its place in the file remains.
		unsigned m_uSince;
	};

	constexpr unsigned c_uFixtureKey = 40;  // every binding but one
	// Differs from the other 25 bindings so that a reader that shifts the array by one is caught.
	// It must also stay unlike c_uFixtureKey because a later test finds this binding in the text
	// by its value.
	constexpr unsigned c_uFixtureKey6 = 12; // "Hero Attack"

	// Every field away from its default; 1.7's dropped string carries text.
	std::vector<oSField> Fields(unsigned minor)
	{
		// The order here is the order in the file. Both writers emit the list as it stands, so
		// moving an entry changes the stored form, and in binary the reader would take one field's
		// bytes for another's.
		std::vector<oSField> f = {{'b', "m_bWindowed", "1", 0}, {'s', "m_sScreenName", "DP-1", 0}, {'r', "", "1600 900", 0},
			{'b', "m_bVerticalSync", "0", 0}, {'u', "m_uReservedGraphics", "3", 0}, {'f', "m_fReservedAudioLevel", "0.5", 0},
			{'f', "m_fMusicVolume", "0.25", 0}, {'f', "m_fVoicesVolume", "0.5", 0}, {'f', "m_fEffectsVolume", "0.75", 0},
			{'b', "m_bCinematicSubtitles", "0", 0}, {'u', "m_uReservedLanguage", "2", 0}, {'k', "", "", 1}, {'b', "m_bVibration", "0", 2},
			{'f', "m_fGamma", "0.25", 3}, {'b', "m_bBloom", "0", 4}, {'b', "m_bAmbientOcclusion", "0", 4}, {'b', "m_bIndirectLighting", "0", 4},
			{'b', "m_bDepthOfField", "0", 4}, {'u', "m_eTextLanguage", "2", 5}, {'i', "m_iAudioDriver", "1", 6},
			{'s', "m_sObsolete", "a path no longer used", 7}, {'u', "m_eVoiceLanguage", "3", 8}};
		// Filtering keeps the order. Minor 0 keeps the first 11 entries, minor 7 keeps 21, with
		// the string last, and minor 8 all 22.
		std::vector<oSField> kept;
		for (oSField const& field : f)
			if (field.m_uSince <= minor)
				kept.push_back(field);
		return kept;
	}

	// The text object format: header, class table, one object of class C1.
	std::string TextFile(unsigned minor, std::vector<oSField> const& fields)
	{
		// The minor shows up only in the version of Class1. The ids and the parent reference must
		// agree with those BinaryFile writes, as both describe the same class.
		std::string t = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
						"*Class1=oCK7SettingsProfile[298226095](1." +
						std::to_string(minor) + ")<[1941868]\n*Objects=0\nObject=C1\n{\n";
		for (oSField const& f : fields)
		{
			if (f.m_cKind == 'r')
			{
				// The pair becomes two unnamed words, width first: "1600 900" is split at index 4
				// into "1600" and "900".
				size_t const space = f.m_sValue.find(' ');
				t += "u|(null)=" + f.m_sValue.substr(0, space) + "\nu|(null)=" + f.m_sValue.substr(space + 1) + "\n";
			}
			else if (f.m_cKind == 'k')
			{
				// The length comes first, then one unnamed line per action. Index 6 alone gets the
				// odd key.
				t += "u|Array.Length=26\n";
				for (unsigned i = 0; i < 26; ++i)
					t += "u|=" + std::to_string(i == 6 ? c_uFixtureKey6 : c_uFixtureKey) + "\n";
			}
			else
				t += std::string(1, f.m_cKind) + "|" + f.m_szName + "=" + f.m_sValue + "\n";
		}
		return t + "}\n";
	}

	// The binary object format (1.16, little-endian): header, the class
	// table between markers, an empty object table, then the object.
	struct oSBinary
	{
		std::string m_s;
		void U32(uint32_t v)
		{
			// The bytes are copied as they lie in memory, so the little-endian form comes out on a
			// little-endian host.
			char b[4];
			std::memcpy(b, &v, 4);
			m_s.append(b, 4);
		}
		void U8(uint8_t v) { m_s.push_back(char(v)); }
		void F32(float v)
		{
			// The float's bit pattern is stored, not its value as a number: 0.5f goes out as the
			// word 0x3F000000.
			uint32_t u;
			std::memcpy(&u, &v, 4);
			U32(u);
		}
		void Str(std::string const& s)
		{
			// A byte count and then the bytes, with no terminator: "DP-1" takes 8 bytes, an empty
			// string just the four of its zero count.
			U32(uint32_t(s.size()));
			m_s += s;
		}
	};
	constexpr uint32_t c_uBegin = 0xAABB1111u, c_uEnd = 0xAABB2222u;

	std::string BinaryFile(unsigned minor, std::vector<oSField> const& fields)
	{
		oSBinary b;
		b.U32(16);
		b.U32(0);
		b.U32(c_uBegin);
		// Two entries follow, each a name, an id, a major, a minor and the parent's id. The
		// profile comes first here, while the text form lists it second.
		b.U32(2);
		b.Str("oCK7SettingsProfile");
		b.U32(298226095);
		b.U32(1);
		b.U32(minor);
		b.U32(1941868);
		b.Str("oISerializable");
		b.U32(1941868);
		b.U32(1);
		b.U32(0);
		// All ones in the parent's place: the base class has no parent.
		b.U32(0xFFFFFFFFu);
		b.U32(c_uEnd);
		b.U32(c_uBegin);
		b.U32(0);
		b.U32(c_uEnd);
		b.U32(c_uBegin);
		// The object's class as an index into the table above: 0 here, where the text form says
		// C1, because the two tables are in opposite order.
		b.U32(0);
		for (oSField const& f : fields)
			switch (f.m_cKind)
			{
			case 'b': b.U8(uint8_t(std::stoul(f.m_sValue))); break;
			case 's': b.Str(f.m_sValue); break;
			case 'u': b.U32(uint32_t(std::stoul(f.m_sValue))); break;
			// Goes through a signed parse so that a negative driver is stored as its two's
			// complement: -1 becomes 0xFFFFFFFF.
			case 'i': b.U32(uint32_t(std::stoi(f.m_sValue))); break;
			case 'f': b.F32(std::stof(f.m_sValue)); break;
			case 'r':
				// The size is written as constants and not taken from m_sValue. Another size in
				// Fields has to be changed here and in ExpectFixture as well.
				b.U32(1600);
				b.U32(900);
				break;
			case 'k':
				b.U32(26);
				for (unsigned i = 0; i < 26; ++i)
					b.U32(i == 6 ? c_uFixtureKey6 : c_uFixtureKey);
				break;
			}
		b.U32(c_uEnd);
		return b.m_s;
	}

	// What a profile read from the fixture of that minor must hold.
	void ExpectFixture(oCK7SettingsProfile const& p, unsigned minor)
	{
		// An untouched profile gives the expected bindings where the minor stored none, so this
		// check does not repeat the default keys.
		oCK7SettingsProfile const d;
		EXPECT_TRUE(p.m_bWindowed);
		EXPECT_EQ(std::string(p.m_sScreenName.GetPtr()), "DP-1");
		EXPECT_EQ(p.m_oResolution.m_uX, 1600u);
		EXPECT_EQ(p.m_oResolution.m_uY, 900u);
		EXPECT_FALSE(p.m_bVerticalSync);
		EXPECT_EQ(p.m_uReservedGraphics, 3u);
		EXPECT_FLOAT_EQ(p.m_fReservedAudioLevel, 0.5f);
		EXPECT_FLOAT_EQ(p.m_fMusicVolume, 0.25f);
		EXPECT_FLOAT_EQ(p.m_fVoicesVolume, 0.5f);
		EXPECT_FLOAT_EQ(p.m_fEffectsVolume, 0.75f);
		EXPECT_FALSE(p.m_bCinematicSubtitles);
		EXPECT_EQ(p.m_uReservedLanguage, 2u);
		EXPECT_EQ(unsigned(p.GetControlKeyboard(0)), minor >= 1 ? c_uFixtureKey : unsigned(d.GetControlKeyboard(0)));
		EXPECT_EQ(unsigned(p.GetControlKeyboard(6)), minor >= 1 ? c_uFixtureKey6 : unsigned(d.GetControlKeyboard(6)));
		EXPECT_EQ(unsigned(p.GetControlSecondaryKeyboard(0)), unsigned(d.GetControlSecondaryKeyboard(0))) << "not stored";
		// The fixture stores 0 and the default is on, so the flag is true exactly when the minor
		// is too old to hold it.
		EXPECT_EQ(p.m_bVibration, minor < 2);
		EXPECT_FLOAT_EQ(p.m_fGamma, minor >= 3 ? 0.25f : 0.5f);
		// This line and the next work as a pair. Below minor 4 the second one demands that all
		// four effects are on; from 4 up this one demands that none is. One effect that differs
		// from the others fails one of the two.
		EXPECT_EQ(p.m_bBloom || p.m_bAmbientOcclusion || p.m_bIndirectLighting || p.m_bDepthOfField, minor < 4);
		EXPECT_EQ(p.m_bBloom && p.m_bAmbientOcclusion && p.m_bIndirectLighting && p.m_bDepthOfField, minor < 4);
		EXPECT_EQ(unsigned(p.m_eTextLanguage), minor >= 5 ? 2u : 29u);
		EXPECT_EQ(p.m_iAudioDriver, minor >= 6 ? 1 : -1);
		EXPECT_EQ(unsigned(p.m_eVoiceLanguage), minor >= 8 ? 3u : 29u);
	}

	// Displays for the start size, as SDL would list them (RGB888 counts 24 bits).
	oCTVector<oSScreenDisplay>* s_pDisplays = nullptr;
	// Handed to the screen device as a plain function, which can carry no state, so the list
	// reaches it through s_pDisplays. That pointer must be set, and its list alive, whenever
	// displays are enumerated.
	bool StartDisplays(oCTVector<oSScreenDisplay>& out)
	{
		for (oSScreenDisplay const& d : *s_pDisplays)
			out.AddCopy(d);
		return true;
	}
	oSScreenMode Mode(uint32_t w, uint32_t h)
	{
		oSScreenMode m;
		m.m_uFormat = SDL_PIXELFORMAT_RGB888;
		m.m_uBitsPerPixel = 24;
		m.m_uWidth = w;
		m.m_uHeight = h;
		m.m_uRefreshRate = 60;
		m.m_bValid = true;
		return m;
	}
	void AddDisplay(oCTVector<oSScreenDisplay>& list, char const* name, int x, uint32_t w, uint32_t h, std::vector<std::pair<uint32_t, uint32_t>> modes)
	{
		// Appends one element and fills it in place. The reference is used only until the function
		// returns, since a later insertion may move the elements.
		oSScreenDisplay& d = *list.InsertN(list.GetLength(), 1);
		d.m_sName = oCTStr<char>(name);
		d.m_oBounds = oCIntRect(x, 0, int(w), int(h));
		d.m_oCurrent = Mode(w, h);
		for (auto const& [mw, mh] : modes)
			d.m_aModes.AddCopy(Mode(mw, mh));
	}
} // namespace

TEST(K7SettingsProfile, EachStoredMinorReadsItsFieldsInBothFormats)
{
	struct Row
	{
		unsigned m_uMinor;
		bool m_bBinary;
		char const* m_szWhy;
	};
	for (Row const& row : {Row{0, true, "1.0: no bindings, vibration, gamma, effects, languages or driver"},
			 Row{7, true, "1.7: the string between the driver and the voice language is dropped"}, Row{8, true, "1.8: every field"},
			 Row{8, false, "1.8 in the text format"}, Row{7, false, "1.7 in the text format"}})
	{
		SCOPED_TRACE(row.m_szWhy);
		std::vector<oSField> const fields = Fields(row.m_uMinor);
		std::string const file = row.m_bBinary ? BinaryFile(row.m_uMinor, fields) : TextFile(row.m_uMinor, fields);
		// A new profile for each row, so that a field the minor lacks shows its default and not
		// what the row before loaded.
		oCK7SettingsProfile read;
		ASSERT_TRUE(oTestLoadObject(read, file, row.m_bBinary));
		ExpectFixture(read, row.m_uMinor);
	}
	// A writer writes 1.8, the dropped string empty: the typed 1.8 file
	// with an empty string is what comes out.
	std::vector<oSField> fields = Fields(8);
	// The string is emptied before loading and comparing because a save writes it empty; with its
	// text left in, the files would differ.
	for (oSField& f : fields)
		if (std::string(f.m_szName) == "m_sObsolete")
			f.m_sValue.clear();
	oCK7SettingsProfile read;
	ASSERT_TRUE(oTestLoadObject(read, BinaryFile(8, fields), true));
	// Compared byte for byte, so field order, class table and number format all count. The
	// fixture's floats (0.25, 0.5, 0.75) are exact in binary, which keeps their text short and
	// stable.
	EXPECT_EQ(oTestSaveObject(read, true), BinaryFile(8, fields));
	EXPECT_EQ(oTestSaveObject(read, false), TextFile(8, fields));
}

TEST(K7SettingsProfile, BadFilesAreRefusedAndOutOfRangeValuesPutBackInRange)
{
	// A minor from the future and a file cut inside the bindings: refused.
	oCK7SettingsProfile future;
	// The fields are a complete 1.8 set; the minor in the class table is the only thing wrong, so
	// the refusal must come from the version.
	EXPECT_FALSE(oTestLoadObject(future, BinaryFile(9, Fields(8)), true));
	// The file is 314 bytes and the bindings start at byte 156, so the cut at 157 leaves one byte
	// of the array's length word. Fields added or resized elsewhere move this point.
	std::string const whole = BinaryFile(8, Fields(8));
	oCK7SettingsProfile cut;
	EXPECT_FALSE(oTestLoadObject(cut, whole.substr(0, whole.size() / 2), true));

	struct Row
	{
		char const* m_szName;
		char const* m_szValue;
		char const* m_szWhy;
	};
	// The text form is used because it takes values such as "nan" by name. 4000000000 fits an
	// unsigned word but would be negative as a signed one, so it also tries a range check made on
	// the wrong type.
	for (Row const& row : {Row{"m_fGamma", "3", "gamma above 1: 1"}, Row{"m_fGamma", "nan", "gamma not a number: the default"},
			 Row{"m_fMusicVolume", "2", "volume above 1: 1"}, Row{"m_fEffectsVolume", "-1", "negative volume: 0"},
			 Row{"m_eTextLanguage", "77", "language past the table: none"}, Row{"m_eVoiceLanguage", "4000000000", "voice language past the table: none"},
			 Row{"m_iAudioDriver", "-9", "driver below -1: -1"}})
	{
		SCOPED_TRACE(row.m_szWhy);
		std::vector<oSField> fields = Fields(8);
		for (oSField& f : fields)
			if (std::string(f.m_szName) == row.m_szName)
				f.m_sValue = row.m_szValue;
		oCK7SettingsProfile p;
		// A value out of range must not fail the load: the profile is still read, and only that
		// value is corrected.
		ASSERT_TRUE(oTestLoadObject(p, TextFile(8, fields), false));
		// Written as two comparisons that must hold, so a gamma that is not a number fails as
		// well: NaN compares false with both bounds.
		EXPECT_TRUE(p.m_fGamma >= 0.f && p.m_fGamma <= 1.f);
		EXPECT_TRUE(p.m_fMusicVolume >= 0.f && p.m_fMusicVolume <= 1.f && p.m_fEffectsVolume >= 0.f && p.m_fEffectsVolume <= 1.f);
		// 29 itself is allowed: it is the value for no language.
		EXPECT_LE(unsigned(p.m_eTextLanguage), 29u);
		EXPECT_LE(unsigned(p.m_eVoiceLanguage), 29u);
		EXPECT_GE(p.m_iAudioDriver, -1);
	}
	std::vector<oSField> fields = Fields(8);
	oCK7SettingsProfile p;
	std::string text = TextFile(8, fields);
	// Named fields have text between the bar and the equals sign and the other bindings read 40,
	// so the first match is binding 6. The 6 is the length of the line replaced, its newline
	// included.
	text.replace(text.find("u|=12\n"), 6, "u|=900\n");
	ASSERT_TRUE(oTestLoadObject(p, text, false));
	EXPECT_EQ(unsigned(p.GetControlKeyboard(6)), unsigned(oSK7KeyboardControl::GetDefaultKeyKeyboard(6))) << "a key past the key table: the default";
	p.ChangeControlKeyboard(6, oSInputKey::EType(900));
	EXPECT_EQ(unsigned(p.GetControlKeyboard(6)), unsigned(oSK7KeyboardControl::GetDefaultKeyKeyboard(6))) << "refused when changed too";
}

TEST(K7SettingsProfile, DefaultsFollowTheTable)
{
	oCK7SettingsProfile p;
	EXPECT_FALSE(p.m_bWindowed);
	EXPECT_TRUE(p.m_sScreenName.IsEmpty());
	EXPECT_EQ(p.m_oResolution.m_uX + p.m_oResolution.m_uY, 0u);
	EXPECT_TRUE(p.m_bVerticalSync && p.m_bBloom && p.m_bAmbientOcclusion && p.m_bIndirectLighting && p.m_bDepthOfField);
	EXPECT_EQ(p.m_uReservedGraphics, 1u);
	EXPECT_FLOAT_EQ(p.m_fGamma, 0.5f);
	EXPECT_EQ(unsigned(p.m_eTextLanguage), 29u);
	EXPECT_EQ(unsigned(p.m_eVoiceLanguage), 29u);
	EXPECT_EQ(p.m_iAudioDriver, -1);
	EXPECT_FLOAT_EQ(p.m_fReservedAudioLevel, 0.8f);
	EXPECT_FLOAT_EQ(p.m_fMusicVolume, 0.8f);
	EXPECT_FLOAT_EQ(p.m_fVoicesVolume, 1.f);
	EXPECT_FLOAT_EQ(p.m_fEffectsVolume, 1.f);
	EXPECT_TRUE(p.m_bCinematicSubtitles && p.m_bVibration);
	EXPECT_EQ(p.m_uReservedLanguage, 29u);

	unsigned const pad0 = oSInputKey::IndexedPad0Button0;
	struct Row
	{
		unsigned m_uAction;
		char const* m_szLabel;
		unsigned m_uText;
		unsigned m_uKeyboard, m_uSecondary, m_uPad, m_uSingleGrip;
	};
	for (Row const& row : {Row{0, "Hero Move Up", 58, oSInputKey::Up, Key('W'), 0, 0}, Row{3, "Hero Move Left", 61, oSInputKey::Left, Key('A'), 0, 0},
			 Row{4, "Hero Carry Object", 63, Key('E'), 0, pad0 + 0, pad0 + 1}, Row{7, "Hero Dash", 66, oSInputKey::Space, 0, pad0 + 1, pad0 + 0},
			 Row{9, "Hero Switch Main Character", 68, oSInputKey::Tab, 0, pad0 + 6, 0}, Row{10, "Hero Lurk", 69, 0, 0, 0, 0},
			 Row{12, "Hero Combo Mode", 71, Key('Y'), 0, pad0 + 4, pad0 + 6}, Row{19, "Hero Set Dolmar Rock", 78, unsigned(oSInputKey::N0 + 1), 0, pad0, pad0},
			 Row{24, "Hero Drink Potion", 83, Key('R'), 0, pad0 + 7, pad0 + 7}, Row{25, "Hero Walk", 62, oSInputKey::Shift, 0, 0, 0}})
	{
		SCOPED_TRACE(row.m_szLabel);
		EXPECT_EQ(std::string(oSK7KeyboardControl::GetLabel(row.m_uAction).GetPtr()), row.m_szLabel);
		EXPECT_EQ(oSK7KeyboardControl::GetLocalTextValue(row.m_uAction), row.m_uText);
		EXPECT_EQ(unsigned(p.GetControlKeyboard(row.m_uAction)), row.m_uKeyboard);
		EXPECT_EQ(unsigned(p.GetControlSecondaryKeyboard(row.m_uAction)), row.m_uSecondary);
		EXPECT_EQ(unsigned(p.GetControlPad(row.m_uAction, 0)), row.m_uPad);
		// Pads lie 24 keys apart: Hero Dash is pad0 + 1 on pad 0 and pad0 + 25 on pad 1. An
		// unbound action stays 0 on both; adding 24 to it would name some other key.
		EXPECT_EQ(unsigned(p.GetControlPad(row.m_uAction, 1)), row.m_uPad ? row.m_uPad + 24 : 0u) << "pad 1: the same button";
		EXPECT_EQ(unsigned(p.GetControlSingleGrip(row.m_uAction)), row.m_uSingleGrip);
	}
	// Actions run from 0 to 25, so 26 is the first index past the table and must give no key.
	EXPECT_EQ(unsigned(p.GetControlPad(26, 0)), 0u);
	EXPECT_EQ(unsigned(p.GetControlPad(4, 4)), 0u) << "no fifth pad";
}

TEST(K7SettingsProfile, RebindingInteractThroughTheInputModuleRebindsCarry)
{
	// Nothing in this test connects the module to the profile, yet its notice has to reach it.
	// Being declared first, the module is destroyed after the profile.
	oCInputModule input;
	oCK7SettingsProfile p;
	std::vector<unsigned> changed;
	struct Listener
	{
		std::vector<unsigned>* m_pChanged;
		void On(oSK7KeyboardControl::EType action) { m_pChanged->push_back(action); }
	} listener{&changed};
	p.m_oOnBindingChanged.Add(&listener, &Listener::On);
	p.ChangeControlKeyboard(oSK7KeyboardControl::HeroInteract, Key('F'));
	EXPECT_EQ(p.GetControlKeyboard(oSK7KeyboardControl::HeroCarryObject), Key('E')) << "not before the notice";
	input.NotifyKeyBindingModified(nullptr);
	EXPECT_EQ(p.GetControlKeyboard(oSK7KeyboardControl::HeroCarryObject), Key('F'));
	// The interact change reports its own action, 5. Carry, action 4, is not reported by itself;
	// the listener gets 26, one past the last action, which ResetControls sends too.
	EXPECT_EQ(changed, (std::vector<unsigned>{5, 26}));
	p.ResetControls();
	EXPECT_EQ(p.GetControlKeyboard(oSK7KeyboardControl::HeroInteract), Key('E'));
	EXPECT_EQ(changed.back(), 26u);
	// The listener and its vector are destroyed before the profile, so the binding is removed
	// while both still exist.
	p.m_oOnBindingChanged.Remove(&listener, &Listener::On);
}

TEST(K7SettingsProfile, ApplyOperationsChooseGammaVolumesDriverAndVoice)
{
	oCK7SettingsProfile p;
	// The multiplier falls in a straight line as gamma rises, 1.5 - gamma: 0 gives 1.5, the
	// default 0.5 gives 1, and 1 gives 0.5.
	for (auto [gamma, multiplier] : {std::pair{0.f, 1.5f}, std::pair{0.5f, 1.f}, std::pair{1.f, 0.5f}})
	{
		p.m_fGamma = gamma;
		p.ApplyGraphicsSettings();
		EXPECT_FLOAT_EQ(oCGammaRenderSettings::s_fPowerMultiplicator, multiplier) << gamma;
	}
	// The multiplier is static and outlives this test; 1 is what the default gamma gives.
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.f;

	// Three different volumes, so that one sent to the wrong VCA shows up.
	p.m_fEffectsVolume = 0.1f;
	p.m_fMusicVolume = 0.2f;
	p.m_fVoicesVolume = 0.3f;
	p.ApplyAudioSettings();
	std::vector<std::pair<std::string, float>> sent;
	for (oSK7Call const& call : p.m_oSent.GetCalls())
		sent.push_back({call.m_sName, call.m_fValue});
	// The whole list is compared: effects, music, voices, in that order and nothing else. The
	// graphics calls above must therefore have left no record in m_oSent.
	EXPECT_EQ(sent, (std::vector<std::pair<std::string, float>>{{"vca:/sfx_vca", 0.1f}, {"vca:/music_vca", 0.2f}, {"vca:/voices_vca", 0.3f}}));

	struct DriverRow
	{
		int m_iStored, m_iCount, m_iChosen;
		char const* m_szWhy;
	};
	// The count bounds the index: with 2 drivers, 1 is the last valid one and 2 is refused. With
	// none, even -1 has no driver 0 to fall back on and stays -1.
	for (DriverRow const& row : {DriverRow{-1, 2, 0, "-1 is driver 0"}, DriverRow{1, 2, 1, "a listed driver"}, DriverRow{2, 2, -1, "past the count: ignored"},
			 DriverRow{-1, 0, -1, "no driver at all"}})
		EXPECT_EQ(oCK7SettingsProfile::ChooseAudioDriver(row.m_iStored, row.m_iCount), row.m_iChosen) << row.m_szWhy;

	using L = oSLanguage;
	struct VoiceRow
	{
		L::EType m_eVoice, m_eText;
		bool m_bCanChoose;
		L::EType m_eChosen;
		char const* m_szWhy;
	};
	for (VoiceRow const& row : {VoiceRow{L::None, L::EType(2), true, L::EType(2), "none follows the text language"},
			 VoiceRow{L::None, L::EType(2), false, L::EType(1), "not choosable: the system language"},
			 VoiceRow{L::None, L::None, true, L::EType(1), "no text language: the system language"},
			 VoiceRow{L::EType(3), L::EType(2), true, L::EType(3), "a voice language of its own"}})
		EXPECT_EQ(oCK7SettingsProfile::ChooseVoiceLanguage(row.m_eVoice, row.m_eText, row.m_bCanChoose, L::EType(1)), row.m_eChosen) << row.m_szWhy;
}

TEST(K7SettingsProfile, StartSizeFollowsTheDisplayAndTheStoredSize)
{
	oCTVector<oSScreenDisplay> displays;
	AddDisplay(displays, "DP-1", 0, 1920, 1080, {{1920, 1080}, {1680, 1050}, {1280, 720}});
	// For a stored 1600x1000, 1680x1050 is nearest by squared distance: 6400 + 2500 = 8900,
	// against 10000 for 1600x900 and 102976 for 1280x1024. Adding the plain differences would
	// favour 1600x900 instead, 100 against 130.
	AddDisplay(displays, "DP-2", 1920, 1920, 1200, {{1920, 1200}, {1680, 1050}, {1600, 900}, {1280, 1024}});
	s_pDisplays = &displays;
	// Must come after s_pDisplays is set and before Enum, which takes its displays from this
	// source.
	oCScreenDevice::SetDisplaySource(&StartDisplays);
	oCTVector<oCScreenDevice> devices;
	oCScreenDevice::Enum(devices, false);
	struct Row
	{
		char const* m_szScreen;
		bool m_bWindowed;
		uint32_t m_uStoredW, m_uStoredH;
		uint32_t m_uW, m_uH;
		char const* m_szChosen;
		char const* m_szWhy;
	};
	// A window the size of its display is shrunk: 1920 x 0.92 = 1766.4 gives 1766, and 1080 x 0.92
	// = 993.6 gives 994.
	for (Row const& row : {Row{"", true, 1920, 1080, 1766, 994, "DP-1", "windowed at the display's size: 0.92 of it, halves down"},
			 Row{"", false, 1920, 1080, 1920, 1080, "DP-1", "full screen: the exact mode"},
			 Row{"", false, 0, 0, 1920, 1080, "DP-1", "0, 0: the display's size"},
			 Row{"", true, 0, 0, 1766, 994, "DP-1", "0, 0 windowed: 0.92 of the display"},
			 Row{"DP-2", false, 1600, 1000, 1680, 1050, "DP-2", "no exact mode: the nearest, not the last taller (1280x1024)"},
			 Row{"DP-9", false, 1280, 720, 1280, 720, "DP-1", "an unknown name: the main display"}})
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7SettingsProfile p;
		p.m_sScreenName = oCTStr<char>(row.m_szScreen);
		p.m_bWindowed = row.m_bWindowed;
		p.m_oResolution = oCUInt2(row.m_uStoredW, row.m_uStoredH);
		oSK7StartGraphics const start = p.ChooseStartGraphics(devices);
		EXPECT_EQ(start.m_oSize.m_uX, row.m_uW);
		EXPECT_EQ(start.m_oSize.m_uY, row.m_uH);
		EXPECT_EQ(start.m_bFullScreen, !row.m_bWindowed);
		// A std::string must not be built from a null pointer, so a null name is compared as an
		// empty one.
		EXPECT_EQ(std::string(start.m_sScreen.GetPtr() ? start.m_sScreen.GetPtr() : ""), row.m_szChosen);
	}
	// The source is static while the display list is local to this test, so it is taken out before
	// the list goes.
	oCScreenDevice::SetDisplaySource(nullptr);
	oCK7SettingsProfile p;
	// The default profile asks for full screen, yet without a device the start is windowed at a
	// fixed size.
	oSK7StartGraphics const none = p.ChooseStartGraphics(oCTVector<oCScreenDevice>());
	EXPECT_EQ(none.m_oSize.m_uX, 1280u) << "no display: 1280x720 windowed";
	EXPECT_EQ(none.m_oSize.m_uY, 720u);
	EXPECT_FALSE(none.m_bFullScreen);
}
