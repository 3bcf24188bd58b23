#include "Fuzz/MeshesFuzzEntry.h"

#include "Kernel/oGlobalFunction.h"
#include "MeshesTestSupport.h"

namespace
{
	void MeshesFuzzStartRegistry()
	{
		static bool s_bStarted = false;
		if (s_bStarted)
			return;
		s_bStarted = true;
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 3700, 7001);
	}

	template <class F>
	void MeshesFuzzEachMain(F&& load)
	{
		MeshesFuzzStartRegistry();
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
