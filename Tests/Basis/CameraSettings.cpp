// The records that travel with cameras: clear and fog settings and the
// editor's camera memo, their registrations, stored forms of every minor and
// refusals of damaged data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Basis/oCameraSettings.h"
#include "Reflection/oMetaMember.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Fog settings are a plain value: they travel inside an owner's record.
	class oCTestFogHolder : public oISerializable
	{
		// The id 95120 is repeated in the header that oFogText writes, and a stored record has to
		// name the id registered here.
		oREFLECTED_VIRTUAL_CLASS(oCTestFogHolder, oISerializable, 95120)
	public:
		bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oFog.Serialize(s, "m_oFog"); }
		oCFogSettings m_oFog;
	};

	// Each word is appended as it lies in memory, so the result matches stored data that uses the
	// machine's own byte order.
	std::string oBytes(std::initializer_list<uint32_t> words)
	{
		std::string bytes;
		for (uint32_t w : words)
			bytes.append(reinterpret_cast<char const*>(&w), 4);
		return bytes;
	}
	// Copies the bits with memcpy, since reading a float through a uint32_t pointer would break
	// the aliasing rules.
	uint32_t oFloatBits(float f)
	{
		uint32_t bits = 0;
		std::memcpy(&bits, &f, 4);
		return bits;
	}

	// Wraps the body as the only object of a text file. Each line of the body must end in a
	// newline, because the closing brace is appended directly.
	std::string oFogText(char const* body)
	{
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCTestFogHolder[95120](1.0)<[1941868]\n"
						   "*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\n") +
			   body + "}\n";
	}
	// The minor lands in the class version, so 0 gives 1.0, and that is what selects the shorter
	// record on loading. The id 32347560 is 0x01ED95A8 from the registration table in decimal.
	std::string oMemoText(unsigned minor, char const* body)
	{
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCEditorMemoCamera[32347560](1." + std::to_string(minor) + ")<[1941868]\n*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\n" + body + "}\n";
	}
} // namespace

void oCTestFogHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestFogHolder)

TEST(CameraSettings, Registered)
{
	oSTestClassRegistration const rows[] = {
		{"oCClearSettings", 71758212, nullptr, 1, 0, false},
		{"oCFogSettings", 5777, nullptr, 1, 0, false},
		{"oCEditorMemoCamera", 0x01ED95A8, "oISerializable", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	struct
	{
		oIMetaClass const* m_pMeta;
		unsigned m_uId;
		char const* m_szLabel;
		// Compared with HasUnit: the two fog distances carry a unit, the colours and the flag do
		// not.
		bool m_bMetres;
	} const fields[] = {
		{oCTRegisterClass<oCClearSettings>::MetaClass(), 0x0446F2D5, "Color", false},
		{oCTRegisterClass<oCFogSettings>::MetaClass(), 42236187, "Color", false},
		{oCTRegisterClass<oCFogSettings>::MetaClass(), 42236185, "Near", true},
		{oCTRegisterClass<oCFogSettings>::MetaClass(), 42236186, "Far", true},
		{oCTRegisterClass<oCFogSettings>::MetaClass(), 42236184, "Enabled", false},
	};
	for (auto const& f : fields)
	{
		SCOPED_TRACE(f.m_szLabel);
		oIMetaAttribute const* attribute = f.m_pMeta->FindAttribute(f.m_uId, false);
		// Stops the whole test, not just this row, because the next lines dereference the pointer.
		ASSERT_NE(attribute, nullptr);
		EXPECT_TRUE(attribute->GetLabel() == f.m_szLabel);
		EXPECT_EQ(attribute->HasUnit(), f.m_bMetres);
	}
}

TEST(CameraSettings, ClearSettingsThroughTheirMetaclass)
{
	oIMetaClass const* meta = oCTRegisterClass<oCClearSettings>::MetaClass();
	oCClearSettings* made = static_cast<oCClearSettings*>(meta->CreateObject());
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->m_cClearColor, oCColor(0, 0, 0, 0)) << "zeroed, not the colour's white";
	made->m_cClearColor = oCColor(0.25f, 0.5f, 0.75f, 1.f);
	// Raw, suitably aligned storage in which no constructor has run; CopyConstructObject builds
	// the object in it, with the destination as its first argument.
	alignas(oCClearSettings) unsigned char copy[sizeof(oCClearSettings)];
	ASSERT_TRUE(meta->CopyConstructObject(copy, made));
	EXPECT_EQ(reinterpret_cast<oCClearSettings*>(copy)->m_cClearColor, made->m_cClearColor);
	// The copy lives on the stack, so it is only destructed. The object from CreateObject goes
	// back through DestroyObject, which also has to release its memory.
	meta->DestructObject(copy);
	meta->DestroyObject(made);
}

TEST(CameraSettings, FogRecord)
{
	oCTestFogHolder holder;
	EXPECT_EQ(holder.m_oFog.m_cColor, oColors::White);
	EXPECT_EQ(holder.m_oFog.m_fNear, 200.f);
	EXPECT_EQ(holder.m_oFog.m_fFar, 400.f);
	EXPECT_FALSE(holder.m_oFog.m_bEnabled);

	// A version word 0, the white colour, 200, 400 and false, in that order.
	std::string const binary = oTestSaveObject(holder, true);
	std::string const one = oBytes({oFloatBits(1.f)});
	// This makes 29 bytes: 4 for the version, 16 for the colour, 8 for the two distances and 1 for
	// the flag. The flag is built with a count, since a "\0" literal would give an empty string.
	std::string const fields = oBytes({0}) + one + one + one + one + oBytes({oFloatBits(200.f), oFloatBits(400.f)}) + std::string(1, '\0');
	EXPECT_NE(binary.find(fields), std::string::npos);

	// Written by hand: the version word read is ignored.
	oCTestFogHolder read;
	ASSERT_TRUE(oTestLoadObject(read,
		oFogText("u|Version=7\n"
				 "f|(null)=0.5\nf|(null)=0.25\nf|(null)=0\nf|(null)=1\n"
				 "f|m_fNear=10\nf|m_fFar=100\nb|m_bEnabled=1\n"),
		false));
	EXPECT_EQ(read.m_oFog.m_cColor, oCColor(0.5f, 0.25f, 0.f, 1.f));
	EXPECT_EQ(read.m_oFog.m_fNear, 10.f);
	EXPECT_EQ(read.m_oFog.m_fFar, 100.f);
	EXPECT_TRUE(read.m_oFog.m_bEnabled);
	for (bool format : {false, true})
	{
		oCTestFogHolder back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(read, format), format));
		// Comparing the two saved forms covers all fields at once, in the format that was just
		// read.
		EXPECT_EQ(oTestSaveObject(back, format), oTestSaveObject(read, format));
	}
}

TEST(CameraSettings, DamagedFogRecordsAreRefused)
{
	oCTestFogHolder holder;
	// The value 123 differs from the other fields, so its bytes lead to the far plane in the saved
	// data.
	holder.m_oFog.m_fFar = 123.f;
	std::string const binary = oTestSaveObject(holder, true);
	size_t const at = binary.find(oBytes({oFloatBits(123.f)}));
	ASSERT_NE(at, std::string::npos);
	// Offsets are relative to the far plane at at. The near plane takes the 4 bytes before it and
	// the colour the 16 before those, so at - 12 keeps two of the four channels, while at + 4 ends
	// just before the flag byte.
	struct
	{
		char const* m_szWhy;
		std::string m_sData;
	} const rows[] = {
		{"cut inside the colour", binary.substr(0, at - 12)},
		{"cut before the flag", binary.substr(0, at + 4)},
		{"a far plane that is not a number", binary.substr(0, at) + oBytes({0x7FC00000u}) + binary.substr(at + 4)},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCTestFogHolder read;
		EXPECT_FALSE(oTestLoadObject(read, row.m_sData, true));
		// In the row cut before the flag, 123 was complete in the data and still did not arrive:
		// the far plane is stored only once the whole record has been read.
		EXPECT_EQ(read.m_oFog.m_fFar, 400.f) << "left as it was";
	}
}

TEST(CameraSettings, EditorMemoOfEveryMinor)
{
	oCEditorMemoCamera fresh;
	for (oCVec3 const& v : fresh.m_av3Vectors)
		EXPECT_EQ(v, oCVec3(0, 0, 0));

	// Minor 0: the current placement only.
	oCEditorMemoCamera old;
	// Six floats fill the first two vectors. Loading must not ask for the rest, which would run
	// into the closing brace; they keep their zeros.
	ASSERT_TRUE(oTestLoadObject(old,
		oMemoText(0, "f|(null)=1\nf|(null)=2\nf|(null)=3\nf|(null)=4\nf|(null)=5\nf|(null)=6\n"), false));
	EXPECT_EQ(old.m_av3Vectors[0], oCVec3(1, 2, 3));
	EXPECT_EQ(old.m_av3Vectors[1], oCVec3(4, 5, 6));
	for (unsigned i = 2; i < oCEditorMemoCamera::c_uVectorCount; ++i)
		EXPECT_EQ(old.m_av3Vectors[i], oCVec3(0, 0, 0));

	// Minor 1: all eight, in both formats.
	oCEditorMemoCamera memo;
	// Vector i becomes (i, 2i, -1), for example (3, 6, -1), so exchanged vectors are noticed.
	for (unsigned i = 0; i < oCEditorMemoCamera::c_uVectorCount; ++i)
		memo.m_av3Vectors[i] = oCVec3(float(i), float(i) * 2.f, -1.f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCEditorMemoCamera back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(memo, binary), binary));
		for (unsigned i = 0; i < oCEditorMemoCamera::c_uVectorCount; ++i)
			EXPECT_EQ(back.m_av3Vectors[i], memo.m_av3Vectors[i]);
	}

	// Cut short, or holding a NaN: refused.
	std::string const binary = oTestSaveObject(memo, true);
	uint32_t const one = oFloatBits(1.f);
	// Vector 0 is (0, 0, -1), and -1 has a different sign bit, so the first 1.0 in the record is
	// the x of vector 1.
	size_t const at = binary.find(std::string(reinterpret_cast<char const*>(&one), 4));
	ASSERT_NE(at, std::string::npos);
	for (std::string const& damaged : {binary.substr(0, binary.size() / 2),
			 binary.substr(0, at) + oBytes({0x7FC00000u}) + binary.substr(at + 4)})
	{
		oCEditorMemoCamera read;
		EXPECT_FALSE(oTestLoadObject(read, damaged, true));
	}
}
