#pragma once
// Shared pieces of the navigation tests: stored forms typed line by line in
// the text object format, and the 20 x 20 m plane the tile builds walk on.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Spatial/oTriangleMesh.h"

// The text object format's field lines, in order, without names.
class oCTestLines
{
public:
	oCTestLines& B(bool v) { return _Line("b", v ? "1" : "0"); }
	oCTestLines& I(int v) { return _Line("i", std::to_string(v)); }
	oCTestLines& U(unsigned v) { return _Line("u", std::to_string(v)); }
	oCTestLines& F(float v)
	{
		std::ostringstream o;
		o.precision(9);
		o << v;
		return _Line("f", o.str());
	}
	oCTestLines& Fs(int n, float v)
	{
		for (int i = 0; i < n; ++i)
			F(v);
		return *this;
	}
	oCTestLines& Is(int n, int v)
	{
		for (int i = 0; i < n; ++i)
			I(v);
		return *this;
	}
	oCTestLines& Box(float lo, float hi) { return Fs(3, lo).Fs(3, hi); }
	oCTestLines& EmptyVector() { return Raw("u|Vector.Length=0\n"); }
	oCTestLines& Raw(std::string const& text)
	{
		m_sText += text;
		return *this;
	}
	std::string const& Text() const { return m_sText; }

private:
	oCTestLines& _Line(char const* type, std::string const& value)
	{
		m_sText += std::string(type) + "|(null)=" + value + "\n";
		return *this;
	}
	std::string m_sText;
};

// A file of one main object: its class after oISerializable, and an
// embedded configuration class when given.
inline std::string oTestTextFile(std::string const& mainClass, std::string const& configClass, std::string const& body)
{
	std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::string(configClass.empty() ? "2" : "3") +
					   "\n*Class0=oISerializable[1941868](1.0)\n";
	if (!configClass.empty())
		text += "*Class1=" + configClass + "<[1941868]\n";
	text += "*Class" + std::string(configClass.empty() ? "1" : "2") + "=" + mainClass + "<[1941868]\n*Objects=0\nObject=C" +
			(configClass.empty() ? "1" : "2") + "\n{\n" + body + "}\n";
	return text;
}

// A flat square of side metres from the origin, two triangles.
inline std::unique_ptr<oSTriangleMesh> oTestPlane(float side)
{
	auto mesh = std::make_unique<oSTriangleMesh>();
	mesh->SetVertexCount(4);
	mesh->m_aVertices[0].m_v3Position = oCVec3(0.f, 0.f, 0.f);
	mesh->m_aVertices[1].m_v3Position = oCVec3(0.f, 0.f, side);
	mesh->m_aVertices[2].m_v3Position = oCVec3(side, 0.f, side);
	mesh->m_aVertices[3].m_v3Position = oCVec3(side, 0.f, 0.f);
	mesh->SetTriangleCount(2);
	mesh->m_aTriangles[0].Set(0, 1, 2);
	mesh->m_aTriangles[1].Set(0, 2, 3);
	return mesh;
}

// The game's builder stand-in: a 38 x 38 m plane with one flag byte.
class oCPlaneBuilder : public oIDetourMeshTileTriangleBuilder
{
public:
	void Build(oCParamInDetourTriangleBuilder&, oCParamOutDetourTriangleBuilder& out) override
	{
		++m_iCalls;
		out.AddMesh(*m_pPlane, m_uFlags, false);
	}
	std::unique_ptr<oSTriangleMesh> m_pPlane = oTestPlane(38.f);
	uint8_t m_uFlags = 1;
	int m_iCalls = 0;
};

// One 19.2 m tile over a 10 x 10 m ground and a 6 x 6 m island at
// (13..19, 13..19) that only a link from the ground's corner reaches.
struct oSLinkGround
{
	oSLinkGround()
	{
		m_pGround = oTestPlane(10.f);
		m_pIsland = oTestPlane(6.f);
		m_m4Island.SetTranslation(oCVec3(13.f, 0.f, 13.f));
		m_oOut.AddMesh(*m_pGround, oCDetourFlagSet::c_uAllFlags, false);
		m_oOut.AddMesh(*m_pIsland, m_m4Island, oCDetourFlagSet::c_uAllFlags, false, true);
	}
	static void Configure(oCDetourNavMeshByTiles& mesh)
	{
		mesh.GrabConfig().SetTileSize(64);
		mesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(19.f, 1.f, 19.f)});
	}
	// Builds and inserts the tile with the mesh's links as they are now.
	void BuildInto(oCDetourNavMeshByTiles& mesh, oCDetourMeshTile& tile) const
	{
		tile.SetIndex(oCInt2(0, 0));
		tile.LinkTile(mesh);
		tile.BuildTile(mesh, oCDetourNavMeshBuildInfo{&m_oOut});
		EXPECT_TRUE(tile.InsertInNavMesh(mesh));
	}
	std::unique_ptr<oSTriangleMesh> m_pGround, m_pIsland;
	oCMatrix4 m_m4Island;
	oCParamOutDetourTriangleBuilder m_oOut;
};
