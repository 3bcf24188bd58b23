#include "Fuzz/MeshesFuzzEntry.h"

#include "MeshesTestSupport.h"

namespace
{
	template <class F>
	void MeshesFuzzEachMain(F&& load)
	{
		oCGlobalFunction::StartOnce(3700, 7001);
		{
			oCMeshesTestHolder mesh;
			if (load(mesh))
				(void)mesh.m_oMesh.IsConsistent();
		}
		{
			oCMeshesTestSetHolder set;
			load(set);
		}
	}
} // namespace

int oMeshesFuzzTextReader(uint8_t const* data, size_t size)
{
	MeshesFuzzEachMain([&](oISerializable& main) { return MeshesLoad(main, false, data, unsigned(size)); });
	return 0;
}

int oMeshesFuzzBinaryReader(uint8_t const* data, size_t size)
{
	MeshesFuzzEachMain([&](oISerializable& main) { return MeshesLoad(main, true, data, unsigned(size)); });
	return 0;
}
