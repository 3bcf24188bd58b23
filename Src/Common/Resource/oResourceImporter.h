#pragma once
// Extension points for foreign source files: importers turn such a file into
// a resource's data, exporters write resources out. Implementations are the
// registered classes that inherit from these interfaces; none is built in.

#include <cstdint>

#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRef.h"

class oIResource;

struct oCResourceImportParams
{
	uint64_t m_uFlags = 1;
	oCResourceRef m_oRef;
};

class oIResourceImporter
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIResourceImporter, 31877127)
		oREFLECTED_ABSTRACT
		public : virtual ~oIResourceImporter() = default;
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

class oIResourceExporter
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIResourceExporter, 31877128)
		oREFLECTED_ABSTRACT
		public : virtual ~oIResourceExporter() = default;
	static void GetAllImplementations(oCTVector<oIMetaClass const*>& out);
};
