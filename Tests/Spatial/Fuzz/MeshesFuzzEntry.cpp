/*
 * Loads each fuzz input twice, into a mesh holder and then into a placed-set holder, as text or
 * binary.
 */
#include "Fuzz/MeshesFuzzEntry.h"

#include "MeshesTestSupport.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	template <class F>
	void MeshesFuzzEachMain(F&& load)
	{
		// Start-up has to precede loading; StartOnce is reached on every input.
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		{
			// Its own scope destroys the mesh before the set loads.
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
