/*
 * Pairs the five GL stores of a mesh with a list of vertex arrays kept sorted by key. A draw looks
 * its array up and binds it, and a miss creates one, inserts it in order and leaves it bound.
 * Freeing drops the arrays and then the stores through GL, while a lost context only forgets the
 * names.
 */
#include "GlEngine/oGlMeshBuffer.h"

static_assert(sizeof(oCGlMeshBuffer::VertexBase) == 80, "the vertex layout is shared with the shaders");
static_assert(sizeof(oCGlMeshBuffer::VertexSkin) == 32, "the vertex layout is shared with the shaders");

oCGlMeshBuffer::oCGlMeshBuffer() : m_oIndices16(false, GL_ELEMENT_ARRAY_BUFFER), m_oIndices32(false, GL_ELEMENT_ARRAY_BUFFER)
{
	m_oBase.SetSlots(5, 16);
	m_oSkin.SetSlots(2, 16);
	m_oIndices16.SetSlots(1, 2);
	m_oIndices32.SetSlots(1, 4);
	m_oExtra.SetStride(16);
	m_oExtra.SetSlots(1, 16);
}

oCGlMeshBuffer::~oCGlMeshBuffer() { FreeVRam(); }

bool oCGlMeshBuffer::GetOrCreateVaoAndBind(unsigned programSerial, bool instanced)
{
	// Serial 3 gives key 6 plain and 7 instanced, so the two variants of a program sit side by
	// side.
	unsigned const key = programSerial * 2 + (instanced ? 1 : 0);
	oSVao vao{key, 0};
	unsigned const i = m_vVaos.GetBuffer().FindSortedInsertIndexT<oSVaoLess>(vao);
	// The search returns the place after an equal key, so a match is at i - 1, and inserting at i
	// keeps the order.
	if (i > 0 && m_vVaos[i - 1].m_uKey == key)
	{
		g_oGl.BindVertexArray(m_vVaos[i - 1].m_uName);
		return true;
	}
	g_oGl.GenVertexArrays(1, &vao.m_uName);
	m_vVaos.InsertCopy(i, vao);
	g_oGl.BindVertexArray(vao.m_uName);
	return false;
}

void oCGlMeshBuffer::_DeleteVaos(bool keepBlock)
{
	for (oSVao const& vao : m_vVaos) g_oGl.DeleteVertexArrays(1, &vao.m_uName);
	if (keepBlock)
		m_vVaos.Truncate(0);
	else
		m_vVaos.Clear();
}

void oCGlMeshBuffer::FreeVRam()
{
	_DeleteVaos();
	m_oBase.FreeVRam();
	m_oSkin.FreeVRam();
	m_oIndices16.FreeVRam();
	m_oIndices32.FreeVRam();
	m_oExtra.FreeVRam();
}

void oCGlMeshBuffer::HardwareContextLost()
{
	m_vVaos.Clear();
	m_oBase.HardwareContextLost();
	m_oSkin.HardwareContextLost();
	m_oIndices16.HardwareContextLost();
	m_oIndices32.HardwareContextLost();
	m_oExtra.HardwareContextLost();
}

unsigned oGlNewProgramSerial()
{
	static unsigned s_uSerial = 0;
	// Incremented before it is returned, so the first serial is 1.
	return ++s_uSerial;
}
