/*
 * Keeps the settings of a cube-map capture and runs the capture on request. The settings are
 * stored data, apart from the resource root, which the constructor takes from the archive manager.
 * BuildOutputPath turns the typed directory into a path under that root, and _Generate uses its
 * verdict as a gate: an accepted path and a main view pipeline come first, then the camera and the
 * off-screen view.
 */
#include "GameEntity/Look/oEntityCpntReflectionProbe.h"

#include <string>

#include "Basis/oCamera.h"
#include "Game/Look/oMainViewPipeline.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCEntityCpntReflectionProbeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Reflection probe");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::ReflectionProbe);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCEntityCpntReflectionProbeSettings)

oCEntityCpntReflectionProbeSettings::oCEntityCpntReflectionProbeSettings() : m_sResourceRoot(GetArchiveManagerResourceRootDirectory()) {}

oIMetaClass const* oCEntityCpntReflectionProbeSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntReflectionProbe>::MetaClass();
}

bool oCEntityCpntReflectionProbeSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_sOutputDirectory, "m_sOutputDirectory") &&
		   s.Serialize(m_sOutputName, "m_sOutputName") && oSTSerialize<oCUInt2>::Serialize(s, m_u2FaceSize, "m_u2FaceSize") && s.Serialize(m_fNear, "m_fNear") &&
		   s.Serialize(m_fFar, "m_fFar");
}

bool oCEntityCpntReflectionProbeSettings::BuildOutputPath(oCTStr<char> const& root, oCTStr<char> const& directory, oCTString<char>& out)
{
	std::string const dir(directory.GetPtr(), directory.GetLength());
	// A colon anywhere counts as absolute, so "C:maps" is refused as well as "/maps".
	bool const absolute = (!dir.empty() && (dir[0] == '/' || dir[0] == '\\')) || dir.find(':') != std::string::npos;
	if (absolute)
	{
		oReportError("Entity", "a reflection probe's output directory \"%s\" is absolute: it must lie inside the resource root", dir.c_str());
		return false;
	}
	std::string path(root.GetPtr(), root.GetLength());
	size_t begin = 0;
	// An empty directory still gets one pass, and end + 1 steps beyond the size to finish. With
	// root "Data", "a//./b/" splits into a, empty, ".", b and empty, and gives "Data/a/b/".
	while (begin <= dir.size())
	{
		size_t end = dir.find_first_of("/\\", begin);
		if (end == std::string::npos)
			end = dir.size();
		std::string const part = dir.substr(begin, end - begin);
		begin = end + 1;
		if (part.empty() || part == ".")
			continue;
		// The whole part must be two dots: "a..b" passes, while "a/../b" is refused even though it
		// would end inside the root.
		if (part == "..")
		{
			oReportError("Entity", "a reflection probe's output directory \"%s\" leaves the resource root", dir.c_str());
			return false;
		}
		if (!path.empty() && path.back() != '/')
			path += '/';
		path += part;
	}
	if (!path.empty() && path.back() != '/')
		path += '/';
	out = oCTStr<char>(path.c_str(), uint32_t(path.size()));
	return true;
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntReflectionProbe::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntReflectionProbe)

bool oCEntityCpntReflectionProbe::_Generate()
{
	oCEntityCpntReflectionProbeSettings const& s = GetSettingsAs<oCEntityCpntReflectionProbeSettings>();
	oCTString<char> path;
	oCRenderPipeline* pipeline = oFindMainViewPipeline();
	// Checked before the camera is allocated, so this return has nothing to release.
	if (!pipeline || !oCEntityCpntReflectionProbeSettings::BuildOutputPath(s.GetResourceRoot(), s.m_sOutputDirectory, path))
		return false;
	oCCamera* camera = oNew<oCCamera>();
	camera->SetClearColor(oCColor(0.f, 0.f, 0.f, 1.f));
	camera->SetPosition(GrabEntity().GetPosition());
	camera->SetNear(s.m_fNear);
	camera->SetFar(s.m_fFar);
	// One cube face spans ninety degrees, so six square views meet at their edges.
	camera->SetHeightFovInDegree(90.f);
	oCTResourcePtr<oCGfxView> view = oCGfxView::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	if (view)
	{
		view->SetSize(s.m_u2FaceSize);
		view->CreateOffScreenRt(false);
		pipeline->RenderCubemap(*view, *camera, path, s.m_sOutputName);
	}
	// Reached with or without a view; the pipeline must not hold the camera beyond its call.
	oDelete(camera);
	return view.Get() != nullptr;
}
