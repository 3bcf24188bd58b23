/*
 * Finds importer and exporter classes through the metaclass lister and runs them on a resource or
 * a set of export nodes. Each object is made by its metaclass for a single call and must go back
 * to that same metaclass on every path. Importers are chosen by file pattern and then by their own
 * consent, while exporting simply takes the first class that yields an object.
 */
#include "Resource/oResourceImporter.h"

#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResource.h"
#include "Serialization/oSerializer.h"
#include "Spatial/oTriangleMesh.h"

oREGISTER_CLASS(oIResourceImporter)
oREGISTER_CLASS(oIResourceExporter)
oREGISTER_CLASS(oIResourceAccess)

void oIResourceAccess::StaticConstructor(oCMetaClass&)
{
}

void oIResourceImporter::StaticConstructor(oCMetaClass&)
{}
void oIResourceExporter::StaticConstructor(oCMetaClass&) {}

void oIResourceImporter::GetAllImplementations(oCTVector<oIMetaClass const*>& out)
{
	if (oIMetaClass const* base = oCTRegisterClass<oIResourceImporter>::MetaClass())
		oCMetaClassLister::GrabInstance()->ComputeAllInheritedClasses(*base, out, false);
}

void oIResourceExporter::GetAllImplementations(oCTVector<oIMetaClass const*>& out)
{
	if (oIMetaClass const* base = oCTRegisterClass<oIResourceExporter>::MetaClass())
		oCMetaClassLister::GrabInstance()->ComputeAllInheritedClasses(*base, out, false);
}

void oIResourceImporter::RegisterClassExtensions(oIMetaClass const& resourceClass, oCTString<char>& out)
{
	// The result is rebuilt from nothing and joined with ';': "*.obj" and "*.abc" from two
	// importers give "*.obj;*.abc". Equal patterns are not merged.
	out.Clear();
	oCTVector<oIMetaClass const*> importers;
	GetAllImplementations(importers);
	for (oIMetaClass const* meta : importers)
	{
		oIResourceImporter* importer = static_cast<oIResourceImporter*>(meta->CreateObject());
		if (!importer)
			continue;
		oCTString<char> patterns;
		importer->GetFileExtensions(resourceClass, patterns);
		meta->DestroyObject(importer);
		// An importer that names no pattern does not handle this class; skipping it avoids an
		// empty element in the list.
		if (patterns.IsEmpty())
			continue;
		if (out.IsNotEmpty())
			out += ';';
		out += patterns;
	}
}

bool oIResourceImporter::_TryImport(oCResourceImportParams const& params, oIMetaClass const& resourceClass, oIResource& resource)
{
	oCTStr<char> const path = params.m_oRef.GetPath();
	// These two endings never reach the importers, even when the read fails.
	if (path.EndsWith(oCTStrLiteral<char>(".oanm")) || path.EndsWith(oCTStrLiteral<char>(".ogeo")))
	{
		oCTString<char> source;
		params.m_oRef.GetSourceFilePath(source, true);
		return source.IsNotEmpty() && resource.ReadContentFromFile(source);
	}
	oCTVector<oIMetaClass const*> importers;
	GetAllImplementations(importers);
	for (oIMetaClass const* meta : importers)
	{
		oIResourceImporter* importer = static_cast<oIResourceImporter*>(meta->CreateObject());
		if (!importer)
			continue;
		oCTString<char> patterns;
		importer->GetFileExtensions(resourceClass, patterns);
		// The cheap pattern test comes first, so CanImport is asked only about files of a fitting
		// type.
		if (patterns.IsNotEmpty() && oFilePath::TestFileExtensionList(path, patterns, ';') && importer->CanImport(params, resourceClass))
		{
			// The first importer that accepts the file decides: if its import fails, no later one
			// is tried.
			bool const result = importer->Import(params, resourceClass, resource);
			meta->DestroyObject(importer);
			return result;
		}
		meta->DestroyObject(importer);
	}
	return false;
}

bool oIResourceExporter::ExportAll(oCTBuffer<oSResourceExportNode> const& nodes, oCTStr<char> const& path)
{
	bool exported = false;
	oCTVector<oIMetaClass const*> exporters;
	GetAllImplementations(exporters);
	for (oIMetaClass const* meta : exporters)
	{
		oIResourceExporter* exporter = static_cast<oIResourceExporter*>(meta->CreateObject());
		if (!exporter)
			continue;
		// The exporter gets a view of constant nodes, since ownership stays here until the release
		// below.
		exported = exporter->Export(oCTBuffer<oSResourceExportNode const>(nodes.GetData(), nodes.GetLength()), path);
		meta->DestroyObject(exporter);
		break;
	}
	// This also runs when no exporter was found, so the caller must not use the nodes' meshes or
	// objects afterwards.
	for (oSResourceExportNode& node : nodes)
		node.Release();
	return exported;
}

void oSResourceExportNode::Release()
{
	oISerializable::DestroyObject(m_pObject);
	// Clearing the pointers keeps a second Release from destroying the same data twice.
	m_pObject = nullptr;
	oDelete(m_pTriangleMesh);
	m_pTriangleMesh = nullptr;
}
