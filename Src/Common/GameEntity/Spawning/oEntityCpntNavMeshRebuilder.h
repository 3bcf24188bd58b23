#pragma once
// The nav-mesh rebuilder: each activation asks the scene's navigation world
// to rebuild every tile inside the cube of half size R (a value, 1 by
// default) around the entity. The rebuild itself happens later, in the
// navigation's own update; a scene without navigation ignores it. Its
// auto-deactivate is locked on: every activation is one request. Main
// thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntNavMeshRebuilderSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntNavMeshRebuilderSettings, oIEntityCpntSettings, 263748816)
public:
	oCEntityCpntNavMeshRebuilderSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then the radius picker.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 600; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	oCEntityCpntValuePicker m_oRadiusValuePicker; // float 1
};

class oCEntityCpntNavMeshRebuilder : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntNavMeshRebuilder, oIEntityCpnt, 263748819)
public:
	oCEntityCpntNavMeshRebuilder() = default;
	void Link() override;
	void Unlink() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

protected:
	void InternActivate() override;

private:
	void _RebuildNavmesh();

	oCEntityCpntValueListener m_oRadius;
};
