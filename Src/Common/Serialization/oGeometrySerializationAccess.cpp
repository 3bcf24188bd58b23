// Geometry values held as reflected attributes are stored in their own
// saved forms: each type gets a text-serialization access at start-up.

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oSubject.h"
#include "Serialization/oReflectionSerialization.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	template <class T>
	class oCTGeometryTextSerializationAccess : public oITextSerializationAccess
	{
	public:
		bool Serialize(oISerializer& s, oCSubject const& subject, char const* name) const override
		{
			// The pointer leads to the data the subject refers to, so reading writes straight into
			// it. A subject without data fails.
			T* value = static_cast<T*>(subject.GetValue().GetData());
			return value && oSTSerialize<T>::Serialize(s, *value, name);
		}
	};

	// The fold installs one adapter per listed type, each with an access of its own. The null
	// aspect does not hinder oFindTextSerializationAccess, which compares only the adapter's API
	// class. A geometry type left out of the list gets no access here.
	template <class... T>
	void oAddGeometryAccesses()
	{
		(static_cast<oCMetaClass*>(oCTRegisterClass<T>::MetaClass())
				->AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oITextSerializationAccess, oCTGeometryTextSerializationAccess<T>>>(), nullptr,
					oIMetaItem::GetNewDynamicId(), oCTStr<char>()),
			...);
	}
} // namespace

static void _oCreateGeometryTextSerializationAccesses(bool starting)
{
	if (starting)
		oAddGeometryAccesses<oCTransform, oCBox3, oCBox2, oCOBox3, oCSphere, oCCylinder, oCCone, oCExtentUnion, oCOExtentUnion, oCLine3d,
			oCThickLine3d>();
}
// Constructing this static object hands the callback to the start-up sequence, under the same
// order constant as the native accesses.
static oCGlobalFunction g_oCreateGeometryTextSerializationAccesses(&_oCreateGeometryTextSerializationAccesses, oStartup::c_uNativeAccesses,
	"_oCreateGeometryTextSerializationAccesses");
