#pragma once
// Extension points for foreign source files: importers turn such a file into
// a resource's data, exporters write resources out, and a resource access
// gives editor code its buttons for a resource. Implementations are the
// registered classes that inherit from these interfaces; none is built in.
//
//     class oCObjImporter : public oIResourceImporter   // registered, concrete
//     {
//         void GetFileExtensions(oIMetaClass const& c, oCTString<char>& out) override { if (&c == geometry) out = "*.obj"; }
//         bool CanImport(...) override { return true; }
//         bool Import(oCResourceImportParams const& p, oIMetaClass const&, oIResource& r) override;
//     };
//     oIResourceImporter::_TryImport(params, geometryClass, geometry);   // finds it by "*.obj"

#include <cstdint>

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Reflection/oAccess.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRef.h"

class oIResource;
class oISerializable;
struct oSTriangleMesh;

struct oCResourceImportParams
{
	uint64_t m_uFlags = 1;
	oCResourceRef m_oRef;
};

class oIResourceImporter
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIResourceImporter, 31877127)
	oREFLECTED_ABSTRACT
public:
	virtual ~oIResourceImporter() = default;
	virtual bool CanImport(oCResourceImportParams const& params, oIMetaClass const& resourceClass) = 0;
	virtual bool Import(oCResourceImportParams const& params, oIMetaClass const& resourceClass, oIResource& resource) = 0;
	// The ";"-separated patterns accepted for the class, or nothing.
	virtual void GetFileExtensions(oIMetaClass const& resourceClass, oCTString<char>& out) = 0;

	static void GetAllImplementations(oCTVector<oIMetaClass const*>& out);
	static void RegisterClassExtensions(oIMetaClass const& resourceClass, oCTString<char>& out);
	// The engine's own ".oanm" and ".ogeo" files load through the object
	// formats; anything else through the first importer that accepts it.
	static bool _TryImport(oCResourceImportParams const& params, oIMetaClass const& resourceClass, oIResource& resource);
};

// One element handed to ExportAll: a named mesh with its material and first
// texture, placed by a world matrix, or any owned object. The node owns its
// mesh and its object; ExportAll releases them, so does Release.
struct oSResourceExportNode
{
	oCTString<char> m_sName;
	oCTString<char> m_sPrefix;
	oCTString<char> m_sMaterialName;
	// "archive id/stream id" of the texture, empty without one.
	oCTString<char> m_sTexture;
	oSTriangleMesh* m_pTriangleMesh = nullptr;
	oCMatrix4 m_mTransform;
	oISerializable* m_pObject = nullptr;

	// Destroys the mesh and the object; both pointers become null.
	void Release();
};

class oIResourceExporter
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIResourceExporter, 31877128)
	oREFLECTED_ABSTRACT
public:
	virtual ~oIResourceExporter() = default;
	virtual bool Export(oCTBuffer<oSResourceExportNode const> const& nodes, oCTStr<char> const& path) = 0;

	static void GetAllImplementations(oCTVector<oIMetaClass const*>& out);
	// The first exporter class writes the nodes to path (false when there is
	// none, or it fails); every node is released in any case.
	static bool ExportAll(oCTBuffer<oSResourceExportNode> const& nodes, oCTStr<char> const& path);
};

// A button that editor code shows for a resource: three texts.
struct oSResourceAccessButton
{
	oCTString<char> m_sName;
	oCTString<char> m_sLabel;
	oCTString<char> m_sIcon;

	void Set(oCTStr<char> const& name, oCTStr<char> const& label, oCTStr<char> const& icon)
	{
		m_sName = name;
		m_sLabel = label;
		m_sIcon = icon;
	}
};

// Editor access to a resource class; editor code outside the engine
// implements both operations.
class oIResourceAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIResourceAccess, oIAccess, 9053)
	oREFLECTED_ABSTRACT
public:
	virtual void GetButtons(oCRecSubject const& subject, oCTVector<oSResourceAccessButton>& out) const = 0;
	virtual void OnButton(oCRecSubject const& subject, oCTStr<char> const& name) const = 0;
};
