/*
 * Checks what the reflection system knows about the resource classes: the cooking platform
 * enumeration, the name and lock properties of a resource, and the metaclasses of typed
 * references. Each test reaches a metaclass by id, name or type and compares the answers, then
 * uses it on real values or objects. The property test also scans the fixture folder and requests
 * resources from the texture library, while the others need no files. Typed references are tried
 * both with a metaclass queued at start-up and with one made on demand.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/oStream.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oVariant.h"
#include "Resource/oCooking.h"
#include "Resource/oCookingConfigItems.h"
#include "Resource/oTextStream.h"
#include "ResourceSamples.h"
#include "Serialization/oBinarySerializer.h"


// Adds nothing to the base fixture; it exists because TEST_F takes the suite name from the class.
class ResourceReflection : public oCResourceTest
{
};

TEST_F(ResourceReflection, CookingPlatformEnumerationIsRegistered)
{
	oIMetaClass const* found = oCMetaClassLister::GrabInstance()->TryFindMetaClass(oSCookingPlatform::c_uClassId);
	ASSERT_NE(found, nullptr);
	// The lookup by id and the lookup by type must end at the same object, which also makes the
	// cast below valid.
	EXPECT_EQ(found, oSTMetaTypeOf<oSCookingPlatform::EType>::Get());
	oCEnumMetaClass const& meta = static_cast<oCEnumMetaClass const&>(*found);
	EXPECT_EQ("oSCookingPlatform::EType", oTestStr(meta.GetName()));
	EXPECT_EQ(4u, meta.GetObjectSizeAndAlign().m_uSize);
	EXPECT_EQ(oCTRegisterClass<oIEnumSuperType>::MetaClass(), meta.GetSuperClass());
	ASSERT_EQ(unsigned(oSCookingPlatform::Count), meta.GetEnumValuesCount());
	// Indexed by the enumeration's value, so a new platform needs its label here at the matching
	// place. Value 4, for example, must have the label "Ps4", the name "oSCookingPlatform::Ps4"
	// and the id c_uFirstValueId + 4.
	char const* const aszLabels[] = {"Win", "Mac", "Linux", "XOne", "Ps4", "Switch", "Ios", "Android"};
	for (unsigned v = 0; v < oSCookingPlatform::Count; ++v)
	{
		oCMetaEnumValue const* value = meta.FindEnumValue(int(v));
		ASSERT_NE(value, nullptr);
		EXPECT_EQ(aszLabels[v], oTestStr(value->GetLabel()));
		EXPECT_EQ(std::string("oSCookingPlatform::") + aszLabels[v], oTestStr(value->GetName()));
		EXPECT_EQ(oSCookingPlatform::c_uFirstValueId + v, value->GetId());
	}
	// Count is one past the last platform and must not be registered as a value itself.
	EXPECT_EQ(meta.FindEnumValue(oSCookingPlatform::Count), nullptr);
}

TEST_F(ResourceReflection, CookingPlatformsAreStoredAsValuesInRange)
{
	oCMemoryBinaryStream stream;
	{
		oCBinarySaver saver;
		ASSERT_TRUE(saver.Open(stream));
		oSCookingPlatform::EType first = oSCookingPlatform::Ps4, last = oSCookingPlatform::Android;
		// The nearest integers outside the range at either end. They are saved as plain integers
		// under the same field name, so that the loader meets them where it expects a platform.
		int tooHigh = oSCookingPlatform::Count, negative = -1;
		EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(saver, first, "Platform"));
		EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(saver, last, "Platform"));
		EXPECT_TRUE(saver.Serialize(tooHigh, "Platform"));
		EXPECT_TRUE(saver.Serialize(negative, "Platform"));
		saver.Close();
	}
	oCBinaryLoader loader;
	ASSERT_TRUE(loader.Open(stream));
	// Starts at a value that is not in the stream, so a read that changed nothing would be
	// noticed. The reads below follow the order of the writes.
	oSCookingPlatform::EType value = oSCookingPlatform::Win;
	EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Ps4, value);
	EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Android, value);
	// Values the enumeration does not have are refused and leave the field alone.
	EXPECT_FALSE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Android, value);
	EXPECT_FALSE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Android, value);
}

TEST_F(ResourceReflection, ResourcesShowTheirNameAndLockToTools)
{
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	// A property is found by its getter's name, or by getter and setter joined with '/'. The
	// second argument extends the search to base classes, as the failed lookup with false shows.
	oIMetaProperty const* name = meta.FindPropertyByName("Ui_GetName", true);
	oIMetaProperty const* lock = meta.FindPropertyByName("Ui_GetLocked/Ui_SetLocked", true);
	ASSERT_NE(name, nullptr);
	ASSERT_NE(lock, nullptr);
	EXPECT_EQ(meta.FindPropertyByName("Ui_GetName", false), nullptr); // registered once, on the base
	EXPECT_EQ("Resource name", oTestStr(name->GetLabel()));
	EXPECT_EQ("Lock", oTestStr(lock->GetLabel()));
	EXPECT_TRUE(name->HasGetter());
	// The name is read-only for tools, unlike the lock.
	EXPECT_FALSE(name->HasSetter());
	EXPECT_TRUE(lock->HasSetter());
	EXPECT_EQ(oSTMetaTypeOf<oCTString<char>>::Get(), name->GetType());
	EXPECT_EQ(oSTMetaTypeOf<bool>::Get(), lock->GetType());

	oTestScanFixture();
	{
		oCTResourcePtr<oCTestTexture> file = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "ui/icons/a.png"), oCRscRequest::Default);
		oCTResourcePtr<oCTestTexture> dynamic = g_oTestTextureLibrary.Request(c_rrDynamicResourceRef, oCRscRequest::Default);
		ASSERT_TRUE(file.Get() && dynamic.Get());
		// The properties belong to the base class, so the objects are handed to them as oIResource
		// pointers.
		oIResource* fileBase = file.Get();
		oIResource* dynamicBase = dynamic.Get();
		oCVariant value;
		ASSERT_TRUE(name->_GetValue(fileBase, value, 0, 0));
		// The cast relies on the property's type, checked above to be oCTString<char>.
		EXPECT_EQ("ui/icons/a.png", oTestStr(*static_cast<oCTString<char> const*>(value.GetData())));
		oCVariant empty;
		ASSERT_TRUE(name->_GetValue(dynamicBase, empty, 0, 0));
		// A dynamic resource has no path, so its name is empty, yet reading it still succeeds.
		EXPECT_TRUE(static_cast<oCTString<char> const*>(empty.GetData())->IsEmpty());

		// Writing the lock through the property locks and unlocks; writing the same state does nothing.
		bool on = true, off = false;
		EXPECT_FALSE(dynamicBase->IsLocked());
		EXPECT_TRUE(lock->SetValue(dynamicBase, oCVariant(&on, *oSTMetaTypeOf<bool>::Get(), false), 0, 0));
		EXPECT_TRUE(dynamicBase->IsLocked());
		// The repeated write must not count as a second lock, because the single unlock below has
		// to release it.
		EXPECT_TRUE(lock->SetValue(dynamicBase, oCVariant(&on, *oSTMetaTypeOf<bool>::Get(), false), 0, 0));
		EXPECT_TRUE(dynamicBase->IsLocked());
		oCVariant locked;
		ASSERT_TRUE(lock->_GetValue(dynamicBase, locked, 0, 0));
		EXPECT_TRUE(*static_cast<bool const*>(locked.GetData()));
		EXPECT_TRUE(lock->SetValue(dynamicBase, oCVariant(&off, *oSTMetaTypeOf<bool>::Get(), false), 0, 0));
		EXPECT_FALSE(dynamicBase->IsLocked());
	}
}

// Held by the program, so its metaclass is queued with the others at start-up.
static oCTResourceRef<oCTextStream> g_rrReflTestScript(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Title.gm"));

TEST_F(ResourceReflection, TypedReferencesHaveMetaclassesOfTheirOwn)
{
	oIMetaClass const* base = oCTRegisterClass<oCResourceRef>::MetaClass();
	oIMetaClass const* textureClass = oCTRegisterClass<oCTestTexture>::MetaClass();
	ASSERT_TRUE(oIsMetaClassReady(base));
	EXPECT_EQ("Resource", oTestStr(base->GetLabel()));

	// One registered at start-up and one made on demand read the same way.
	oIMetaClass const* queued = oCTRegisterResourceRefClass<oCTextStream>::MetaClass();
	// The reference held at file scope is for this class, whereas the texture one is first asked
	// for through oSTMetaTypeOf.
	ASSERT_TRUE(oIsMetaClassReady(queued));
	EXPECT_EQ(oSTMetaTypeOf<oCTResourceRef<oCTextStream>>::Get(), queued);
	oIMetaType const* type = oSTMetaTypeOf<oCTResourceRef<oCTestTexture>>::Get();
	ASSERT_NE(type, nullptr);
	// Asking again returns the same metaclass and does not make another, so addresses can be
	// compared.
	EXPECT_EQ(type, oSTMetaTypeOf<oCTResourceRef<oCTestTexture>>::Get());
	oIResourceRefMetaClass const& texture = static_cast<oIResourceRefMetaClass const&>(*type);
	oIResourceRefMetaClass const& script = static_cast<oIResourceRefMetaClass const&>(*queued);
	EXPECT_EQ("oCTResourceRef<oCTextStream>", oTestStr(script.GetName()));
	EXPECT_EQ("oCTResourceRef<oCTestTexture>", oTestStr(texture.GetName()));
	EXPECT_EQ("Reference to " + oTestStr(textureClass->GetLabel()), oTestStr(texture.GetLabel()));

	struct SCase
	{
		oIResourceRefMetaClass const* m_pMeta;
		oIMetaClass const* m_pResourceClass;
	} const aCases[] = {{&texture, textureClass}, {&script, oCTRegisterClass<oCTextStream>::MetaClass()}};
	oCMetaClassLister const& lister = *oCMetaClassLister::GrabInstance();
	for (SCase const& c : aCases)
	{
		oIResourceRefMetaClass const& meta = *c.m_pMeta;
		// Both typed references share this class id. What tells them apart is the full id, made of
		// this number followed by the id of the resource class.
		EXPECT_EQ(17615505u, meta.GetId());
		EXPECT_EQ(c.m_pResourceClass, meta.GetResourceClass());
		EXPECT_EQ(c.m_pResourceClass->GetId(), meta.GetResourceClassId());
		oCMetaTypeFullId id;
		meta.AppendId(id);
		ASSERT_EQ(2u, id.GetCount());
		EXPECT_EQ(17615505u, id.GetId(0));
		EXPECT_EQ(c.m_pResourceClass->GetId(), id.GetId(1));
		EXPECT_EQ(lister.TryFindMetaClassByFullId(id), &meta); // registered, not refused for sharing its class id
		EXPECT_EQ(lister.TryFindMetaClassByName(meta.GetName().Sz(), true), &meta);
		EXPECT_EQ(base, meta.GetSuperClass());
		EXPECT_TRUE(meta.IsKindOf(meta));
		EXPECT_TRUE(meta.IsKindOf(*base));
		// A reference to a resource is not itself a kind of that resource: its line of bases goes
		// to the untyped reference.
		EXPECT_FALSE(meta.IsKindOf(*c.m_pResourceClass));
		EXPECT_EQ(base->GetDefaultAspect(), meta.GetDefaultAspect());
	}
	// Equal class ids do not make the two related, so the test for kind cannot go by that id
	// alone.
	EXPECT_FALSE(texture.IsKindOf(script));
	EXPECT_TRUE(lister.CheckUniqueClassIds());

	// Objects made through the metaclass are typed references.
	void* made = texture.CreateObject();
	ASSERT_NE(made, nullptr);
	// CreateObject returns an untyped pointer, and the cast is right only because this metaclass
	// describes exactly this type.
	oCTResourceRef<oCTestTexture>& ref = *static_cast<oCTResourceRef<oCTestTexture>*>(made);
	EXPECT_TRUE(ref.IsEmpty());
	// An empty reference already knows its resource class, which comes from its type and not from
	// a path.
	EXPECT_EQ(textureClass, ref.GetResourceClass());
	ref.Set(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("ui/a.png"));
	oCTResourceRef<oCTestTexture> same(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("ui/a.png"));
	EXPECT_TRUE(texture.TestObjectsEquality(&ref, &same));
	void* copy = texture.CopyCreateObject(&ref);
	ASSERT_NE(copy, nullptr);
	EXPECT_TRUE(texture.TestObjectsEquality(copy, &same));
	// Only the path differs now, and that is enough to make the references unequal. The copy is
	// unaffected, as it is compared with a separate object.
	same.Set(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("ui/b.png"));
	EXPECT_FALSE(texture.TestObjectsEquality(copy, &same));
	// Both objects were made by the metaclass and are destroyed through it, the copy separately
	// from its source.
	texture.DestroyObject(copy);
	texture.DestroyObject(made);
	EXPECT_FALSE(g_rrReflTestScript.IsEmpty());
}
