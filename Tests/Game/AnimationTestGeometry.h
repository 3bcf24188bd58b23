#pragma once
// Dynamic geometries for the animated-mesh tests: one triangle, skinned or
// not. The tests clear the libraries that hold them.

#include <initializer_list>

#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"

inline oCTResourcePtr<oCGeometry> oTestTriangleGeometry()
{
	oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
	buffer->RecomputeBBox();
	oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	mesh->SetMeshBuffer(buffer);
	g->_AddMesh(mesh);
	g->RecomputeBBox();
	return g;
}

// The triangle skinned to a chain of the named bones: the root at the
// origin, each other bone placed by local in its parent.
inline oCTResourcePtr<oCGeometry> oTestChainGeometry(std::initializer_list<char const*> names, oCMatrix4 const& local)
{
	oCTResourcePtr<oCGeometry> g = oTestTriangleGeometry();
	oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	skeleton->BeginModification();
	oCMatrix4 world = oCMatrix4::Identity;
	unsigned i = 0;
	for (char const* name : names)
	{
		oCBone& bone = skeleton->_AddBone(oCTStr<char>(name));
		if (i > 0)
		{
			bone._SetParentId(i - 1);
			bone._SetLocalBindPoseMatrix(local);
			oCMatrix4 placed;
			placed.Mul(world, local);
			world = placed;
		}
		else
			bone._SetLocalBindPoseMatrix(oCMatrix4::Identity);
		bone._SetWorldBindPoseMatrix(world);
		++i;
	}
	skeleton->EndModification();
	g->SetSkeleton(skeleton);
	return g;
}
