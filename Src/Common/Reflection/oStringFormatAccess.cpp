/*
 * Gives a handful of native types a text form by attaching a formatter to their meta classes at
 * start-up. A global hook object runs the set-up function, which adds one adapter per native
 * class; a later lookup of the oIStringFormatAccess api on such a value can then reach the
 * matching Format. Each Format checks the value's type before reading it and reports a mismatch
 * with false, leaving the text untouched.
 */
#include "Reflection/oStringFormatAccess.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

void oIStringFormatAccess::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIStringFormatAccess)

namespace
{
	template <class T>
	class oCTStringFormatAccess : public oIStringFormatAccess
	{
	public:
		bool Format(oCSubject const& subject, oCTString<char>& out, oITypeFormatParam& format) const override
		{
			oCVariant const& value = subject.GetValue();
			// The types must be identical, since GetRef<T> below reads the data as a T; there is
			// no conversion, so an int value is refused by the unsigned formatter.
			if (value.IsEmpty() || value.GetType() != oSTMetaTypeOf<T>::Get())
				return false;
			oSTStringFormat<T, char>::Format(value.GetRef<T>(), out, format);
			return true;
		}
	};

	// Untyped pointers: the native class and the pointer types over it.
	class oCPointerStringFormatAccess : public oIStringFormatAccess
	{
	public:
		bool Format(oCSubject const& subject, oCTString<char>& out, oITypeFormatParam&) const override
		{
			oCVariant const& value = subject.GetValue();
			if (value.IsEmpty() || !value.GetType())
				return false;
			// Compares ids rather than one meta type, because many pointer types can share the
			// PointerMetaType id. Whatever they point to, the value is read as a plain address.
			unsigned const id = value.GetType()->GetId();
			if (id != oSMetaTypeIds::VoidPtr && id != oSMetaTypeIds::PointerMetaType)
				return false;
			_oStringFormatPtr(value.GetRef<void const*>(), out);
			return true;
		}
	};

	template <class Access>
	void oAddStringFormatAccess(oIMetaClass* native)
	{
		if (!native)
			return;
		oIMetaClass const* api = oCTRegisterClass<oIStringFormatAccess>::MetaClass();
		// A class that already has an adapter for this api keeps it, so running the set-up twice
		// adds no duplicate.
		for (oIMetaAdapter const* adapter = native->GetAdapters().m_pFirst; adapter; adapter = adapter->GetNextAdapter())
			if (adapter->GetApiMetaClass() == api)
				return;
		static_cast<oCMetaClass*>(native)->AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oIStringFormatAccess, Access>>(), nullptr, 0,
			c_sEmpty);
	}
} // namespace

static void _oCreateNativeStringFormatAccesses(bool start)
{
	// The hook does work just for start; a call with false removes nothing.
	if (!start)
		return;
	// Each T must be the C++ type of the native class it is added to: Format compares against T's
	// meta type and would otherwise refuse every value of that class.
	oAddStringFormatAccess<oCTStringFormatAccess<float>>(oGetNativeMetaClass(15));
	oAddStringFormatAccess<oCTStringFormatAccess<unsigned>>(oGetNativeMetaClass(7));
	oAddStringFormatAccess<oCTStringFormatAccess<int>>(oGetNativeMetaClass(8));
	oAddStringFormatAccess<oCTStringFormatAccess<bool>>(oGetNativeMetaClass(9));
	oAddStringFormatAccess<oCPointerStringFormatAccess>(oGetNativeMetaClass(oSMetaTypeIds::VoidPtr));
	oAddStringFormatAccess<oCTStringFormatAccess<char const*>>(oGetNativeMetaClass(11));
}
static oCGlobalFunction g_oNativeStringFormatAccessesHook(&_oCreateNativeStringFormatAccesses, oStartup::c_uNativeAccesses,
	"_oCreateNativeStringFormatAccesses");
