/*
 * Carries vertex and index data from RAM into GL buffer objects, and keeps vertex arrays in step
 * with the stores they refer to. A tank sizes the RAM of its write set by quad count, uploads it,
 * then draws from that set once rendering begins. Whenever an upload or a free changes a store,
 * the set's stamp moves, and BindVao compares stamps to tell the caller whether the attributes
 * must be declared again. Texture binding and a cached extension list complete the code; apart
 * from the context-loss paths, nearly everything here needs a current context.
 */
#include "GlEngine/oGlBuffer.h"

#include "Render/Draw/oParticleBillboards.h"

#include <cstring>

// Only reserves a name: HasStore is true afterwards although m_uAllocated stays 0, so the first
// non-empty FillVRamStatic replaces this name with a new one.
void oCGlVxBuffer::Init() { g_oGl.GenBuffers(1, &m_uName); }

void oCGlVxBuffer::Bind()
{
	g_oGl.BindBuffer(m_eTarget, m_uName);
	m_bBound = true;
}

void oCGlVxBuffer::FillVRamRaw(void const* data, unsigned bytes)
{
	if (m_bInstanced)
		FillVRamInstanced(data, bytes);
	else
		FillVRamStatic(data, bytes);
}

void oCGlVxBuffer::FillVRamStatic(void const* data, unsigned bytes)
{
	// With a 1000-byte store, 600 bytes reuse it only when exact size is off; m_uAllocated then
	// stays 1000 while m_uFilled becomes 600. 1200 bytes need a new store either way.
	bool const reuse = HasStore() && (bytes == m_uAllocated || (!m_bExactSize && bytes < m_uAllocated));
	if (reuse)
	{
		g_oGl.BindBuffer(m_eTarget, m_uName);
		g_oGl.BufferSubData(m_eTarget, 0, GLsizeiptr(bytes), data);
	}
	else
	{
		// The name can change here, so a vertex array declared with the old one must be declared
		// again.
		if (HasStore()) g_oGl.DeleteBuffers(1, &m_uName);
		g_oGl.GenBuffers(1, &m_uName);
		g_oGl.BindBuffer(m_eTarget, m_uName);
		g_oGl.BufferData(m_eTarget, GLsizeiptr(bytes), data, m_bDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
		m_uAllocated = bytes;
	}
	// For an index buffer this binding belongs to the bound vertex array, so uploading while one
	// is bound would detach its indices.
	g_oGl.BindBuffer(m_eTarget, 0);
	m_uFilled = bytes;
}

void oCGlVxBuffer::FillVRamReplace(void const* data, unsigned bytes)
{
	// Exact size is not consulted: a smaller upload goes to FillVRamStatic, which may still update
	// in place.
	if (!HasStore() || bytes != m_uAllocated)
		return FillVRamStatic(data, bytes);
	g_oGl.BindBuffer(m_eTarget, m_uName);
	g_oGl.BufferData(m_eTarget, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
	g_oGl.BindBuffer(m_eTarget, 0);
	m_uFilled = bytes;
}

void oCGlVxBuffer::FillVRamInstanced(void const* data, unsigned bytes)
{
	// Both calls address GL_ARRAY_BUFFER whatever m_eTarget is. m_uAllocated is not touched on
	// this path; only m_uFilled records the size.
	OrphanBuffer(bytes);
	g_oGl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
	m_uFilled = bytes;
}

// Null data gives the buffer fresh, undefined storage, so the driver can keep the old contents for
// draws still reading them.
void oCGlVxBuffer::OrphanBuffer(unsigned bytes) { g_oGl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW); }

void oCGlVxBuffer::SetDataType(GLenum type)
{
	// A type outside the switch is stored too, but the component size keeps its previous value.
	m_eComponentType = type;
	switch (type)
	{
	case GL_BYTE:
	case GL_UNSIGNED_BYTE: m_uComponentBytes = 1; break;
	case GL_SHORT:
	case GL_UNSIGNED_SHORT: m_uComponentBytes = 2; break;
	case GL_FLOAT: m_uComponentBytes = 4; break;
	default: break;
	}
}

void oCGlVxBuffer::BindAndAttribFloatPointer(unsigned components, unsigned offset)
{
	// GL records the buffer bound to GL_ARRAY_BUFFER at this call, so Bind comes first, and
	// SetParamId must have given a location of 0 or more.
	g_oGl.VertexAttribPointer(GLuint(m_iLocation), GLint(components), m_eComponentType, m_bNormalized ? GL_TRUE : GL_FALSE,
		GLsizei(m_uStride), reinterpret_cast<void const*>(uintptr_t(offset)));
	g_oGl.EnableVertexAttribArray(GLuint(m_iLocation));
}

void oCGlVxBuffer::BindAndAttribPointer()
{
	// Rounds up to whole components: a 16-byte slot of floats gives (16 + 3) / 4 = 4. GL accepts 1
	// to 4.
	unsigned const components = (m_uSlotBytes + m_uComponentBytes - 1) / m_uComponentBytes;
	for (unsigned s = 0; s < m_uSlotCount; ++s)
	{
		GLuint const index = GLuint(m_iLocation) + s;
		// Slots are taken as tightly packed and m_uStride is not used: 4 slots of 16 bytes give a
		// stride of 64 and offsets 0, 16, 32 and 48.
		g_oGl.VertexAttribPointer(index, GLint(components), m_eComponentType, m_bNormalized ? GL_TRUE : GL_FALSE,
			GLsizei(m_uSlotCount * m_uSlotBytes), reinterpret_cast<void const*>(uintptr_t(s * m_uSlotBytes)));
		if (m_bInstanced) g_oGl.VertexAttribDivisor(index, 1);
		g_oGl.EnableVertexAttribArray(index);
	}
}

void oCGlVxBuffer::UnbindBuffer()
{
	m_bBound = false;
	if (m_iLocation >= 0)
		for (unsigned s = 0; s < m_uSlotCount; ++s)
		{
			GLuint const index = GLuint(m_iLocation) + s;
			g_oGl.DisableVertexAttribArray(index);
			// The divisor stays with the attribute index, so a later per-vertex use of that index
			// would otherwise still advance per instance.
			if (m_bInstanced) g_oGl.VertexAttribDivisor(index, 0);
		}
	g_oGl.BindBuffer(m_eTarget, 0);
	m_iLocation = -1;
}

void oCGlVxBuffer::UnbindFloatBuffer()
{
	m_bBound = false;
	if (m_iLocation < 0) return;
	g_oGl.DisableVertexAttribArray(GLuint(m_iLocation));
	if (m_bInstanced) g_oGl.VertexAttribDivisor(GLuint(m_iLocation), 0);
}

bool oCGlVxBuffer::SetTemporary(bool on)
{
	bool const previous = m_bDynamic;
	if (on != m_bDynamic)
	{
		m_bDynamic = on;
		FreeVRam();
	}
	return previous;
}

void oCGlVxBuffer::FreeVRam()
{
	// m_uFilled keeps its old value, so it means something only while HasStore is true.
	if (HasStore()) g_oGl.DeleteBuffers(1, &m_uName);
	m_uName = c_uNoName;
	m_uAllocated = 0;
}

// --- tank -------------------------------------------------------------------------------------

oCGlTank::oCGlTank()
	: m_aoVertices{oCTGlVxBuffer<oCParticlesInterlacedVertex>(true), oCTGlVxBuffer<oCParticlesInterlacedVertex>(true)},
	  m_aoIndices16{oCTGlVxBuffer<unsigned short>(true, GL_ELEMENT_ARRAY_BUFFER),
		  oCTGlVxBuffer<unsigned short>(true, GL_ELEMENT_ARRAY_BUFFER)},
	  m_aoIndices32{
		  oCTGlVxBuffer<unsigned int>(true, GL_ELEMENT_ARRAY_BUFFER), oCTGlVxBuffer<unsigned int>(true, GL_ELEMENT_ARRAY_BUFFER)}
{
	static_assert(sizeof(oCParticlesInterlacedVertex) == c_uVertexBytes, "the particle vertex layout");
	for (unsigned k = 0; k < 2; ++k)
	{
		// The stores only grow: a smaller particle count reuses them.
		m_aoVertices[k].SetExactSize(false);
		m_aoIndices16[k].SetExactSize(false);
		m_aoIndices32[k].SetExactSize(false);
		m_aoIndices16[k].SetSlots(1, 2);
		m_aoIndices32[k].SetSlots(1, 4);
	}
}

oCGlTank::~oCGlTank() { FreeVRam(); }

void oCGlTank::FreeVRam()
{
	_DeleteVaos();
	for (unsigned k = 0; k < 2; ++k)
	{
		m_aoVertices[k].FreeVRam();
		m_aoIndices16[k].FreeVRam();
		m_aoIndices32[k].FreeVRam();
		m_auQuads[k] = 0;
		++m_auStamps[k];
	}
}

bool oCGlTank::SetTemporaryMode(bool on)
{
	if (on == m_bTemporary)
		return false;
	m_bTemporary = on;
	for (unsigned k = 0; k < 2; ++k)
	{
		// Each switch drops a store but the vertex arrays stay cached; the stamp below makes
		// BindVao ask for a new declaration.
		m_aoVertices[k].SetTemporary(on);
		m_aoIndices16[k].SetTemporary(on);
		m_aoIndices32[k].SetTemporary(on);
		m_auQuads[k] = 0;
		++m_auStamps[k];
	}
	return true;
}

void oCGlTank::HardwareContextLost()
{
	m_vVaos.Clear();
	for (unsigned k = 0; k < 2; ++k)
	{
		m_aoVertices[k].HardwareContextLost();
		m_aoIndices16[k].HardwareContextLost();
		m_aoIndices32[k].HardwareContextLost();
		m_auQuads[k] = 0;
		++m_auStamps[k];
	}
}

oCParticlesInterlacedVertex* oCGlTank::AllocWriteVertices(unsigned quads)
{
	// The limit is 4294967295 / 304 = 14128181 quads, which keeps 4 * quads * 76 within 32 bits.
	if (quads == 0 || quads > c_uMaxQuads)
		return nullptr;
	return m_aoVertices[m_uWriteSet].AllocRam(4 * quads);
}

namespace
{
	// The write set's index buffer of one width: null when its store already
	// holds the indices of `quads` quads.
	template <class T>
	T* AllocIndices(oCTGlVxBuffer<T>& buffer, unsigned quads)
	{
		unsigned const count = 6 * quads;
		// After 100 quads the 16-bit store holds 600 indices in 1200 bytes; a request for 40 needs
		// 480 bytes and is already covered. The capacity test ensures that AllocRam below does not
		// replace the array.
		if (buffer.HasStore() && buffer.GetFilledBytes() >= count * unsigned(sizeof(T)) && buffer.GetCapacity() >= count)
		{
			buffer.AllocRam(count); // keeps the array: the prefix holds these indices
			return nullptr;
		}
		return buffer.AllocRam(count);
	}
}

void* oCGlTank::AllocWriteIndices(unsigned quads, unsigned& bytes)
{
	unsigned const k = m_uWriteSet;
	bytes = IndexBytesFor(quads);
	m_bIndicesToUpload = false;
	if (quads == 0 || quads > c_uMaxQuads)
		return nullptr;
	// One width per set: the draw takes the 16-bit buffer whenever it has a store.
	oCGlVxBuffer& other = bytes == 2 ? static_cast<oCGlVxBuffer&>(m_aoIndices32[k]) : m_aoIndices16[k];
	if (other.HasStore())
	{
		other.FreeVRam();
		++m_auStamps[k];
	}
	void* indices = nullptr;
	if (bytes == 2)
	{
		// Freeing the other width also sets its count to 0, which is how UploadWriteSet knows
		// which buffer to send.
		m_aoIndices32[k].FreeRam();
		indices = AllocIndices(m_aoIndices16[k], quads);
	}
	else
	{
		m_aoIndices16[k].FreeRam();
		indices = AllocIndices(m_aoIndices32[k], quads);
	}
	m_bIndicesToUpload = indices != nullptr;
	return indices;
}

namespace
{
	// Uploads the RAM's first `count` elements; true when that made a new store.
	template <class T>
	bool Upload(oCTGlVxBuffer<T>& buffer, unsigned count)
	{
		bool const had = buffer.HasStore();
		GLuint const name = buffer.GetName();
		unsigned const allocated = buffer.GetAllocatedBytes();
		buffer.FillVRamRaw(buffer.GetRam(), count * unsigned(sizeof(T)));
		// A new store can receive the deleted one's name, but an existing store is only remade for
		// a different size, so the byte count still reveals it.
		return !had || buffer.GetName() != name || buffer.GetAllocatedBytes() != allocated;
	}
}

void oCGlTank::UploadWriteSet(unsigned quads)
{
	unsigned const k = m_uWriteSet;
	oCTGlVxBuffer<oCParticlesInterlacedVertex>& vertices = m_aoVertices[k];
	// Never draws more quads than AllocWriteVertices made room for.
	if (quads > vertices.GetCount() / 4)
		quads = vertices.GetCount() / 4;
	bool remade = false;
	if (quads != 0)
		remade = Upload(vertices, 4 * quads);
	if (m_bIndicesToUpload)
	{
		// All allocated indices go up, not just those of the quads written: room for 100 quads
		// with 60 written uploads 240 vertices but 600 indices, so a later rebuild of 100 can skip
		// them.
		if (m_aoIndices16[k].GetCount() != 0)
			remade |= Upload(m_aoIndices16[k], m_aoIndices16[k].GetCount());
		else if (m_aoIndices32[k].GetCount() != 0)
			remade |= Upload(m_aoIndices32[k], m_aoIndices32[k].GetCount());
		m_bIndicesToUpload = false;
	}
	if (remade)
		++m_auStamps[k];
	bool const drawable = vertices.HasStore() && (m_aoIndices16[k].HasStore() || m_aoIndices32[k].HasStore());
	m_auQuads[k] = drawable ? quads : 0;
}

bool oCGlTank::BindVao(unsigned programSerial)
{
	unsigned const set = m_uRenderSet;
	oSVao vao{programSerial * 2 + set, 0, m_auStamps[set]};
	unsigned const i = m_vVaos.GetBuffer().FindSortedInsertIndexT<oSVaoLess>(vao);
	// The search gives the position after an equal key, so a match sits at i - 1. Serial 7 with
	// set 1 has key 15.
	if (i > 0 && m_vVaos[i - 1].m_uKey == vao.m_uKey)
	{
		oSVao& found = m_vVaos[i - 1];
		g_oGl.BindVertexArray(found.m_uName);
		if (found.m_uStamp == vao.m_uStamp)
			return true;
		// The stamp is recorded before the caller declares anything, so a false answer must be
		// acted on at once: the next call will return true.
		found.m_uStamp = vao.m_uStamp;
		return false;
	}
	g_oGl.GenVertexArrays(1, &vao.m_uName);
	m_vVaos.InsertCopy(i, vao);
	g_oGl.BindVertexArray(vao.m_uName);
	return false;
}

void oCGlTank::_DeleteVaos()
{
	for (oSVao const& vao : m_vVaos)
		g_oGl.DeleteVertexArrays(1, &vao.m_uName);
	m_vVaos.Clear();
}

// --- textures ---------------------------------------------------------------------------------

void oCGlTexture::Set(GLuint name, unsigned width, unsigned height, unsigned)
{
	m_uName = name;
	m_uWidth = width;
	m_uHeight = height;
}

void oCGlTexture::BindAndSet(unsigned unit, GLint location) const
{
	// Leaves this unit active. The sampler uniform is written to the program in use, which must be
	// the one the location came from.
	g_oGl.ActiveTexture(GL_TEXTURE0 + unit);
	Bind();
	g_oGl.Uniform1i(location, GLint(unit));
}

char const* oGlGetExtensionList()
{
	// Read once per loaded context: callers ask every few frames (the video
	// memory figures, the info feed), and a steady frame reads nothing back.
	static oCTString<char> s_sList;
	static unsigned s_uLoad = ~0u;
	if (s_uLoad != g_oGl.GetLoadCount())
	{
		s_uLoad = g_oGl.GetLoadCount();
		s_sList = oCTStrLiteral<char>(" ");
		GLint count = 0;
		g_oGl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
		for (GLint i = 0; i < count; ++i)
			if (char const* e = reinterpret_cast<char const*>(g_oGl.GetStringi(GL_EXTENSIONS, GLuint(i))))
			{
				s_sList += e;
				s_sList += ' ';
			}
	}
	return s_sList.GetPtr();
}

bool oGlHasExtension(char const* name)
{
	// A space would let the name span two entries. Matches must be whole words: "GL_EXT_texture"
	// found inside "GL_EXT_texture_array" is followed by '_', so the search moves on.
	size_t const length = std::strlen(name);
	if (length == 0 || std::strchr(name, ' ') != nullptr) return false;
	char const* list = oGlGetExtensionList();
	// The list starts with a space, so at[-1] is inside it.
	for (char const* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
		if (at[-1] == ' ' && at[length] == ' ') return true;
	return false;
}

bool glHasAnisotropic()
{
	static bool const s_bHas = oGlHasExtension("GL_EXT_texture_filter_anisotropic");
	return s_bHas;
}
