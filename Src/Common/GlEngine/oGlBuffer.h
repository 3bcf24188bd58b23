#pragma once
// GL buffer objects and texture names.
//
// oCGlVxBuffer: one GL buffer with the description of the vertex attributes it
// feeds. It has no GL store until its first upload (or Init); FreeVRam
// returns it to that state; HardwareContextLost forgets the name without a GL
// call (the context that owned it is gone) and the next upload makes a new
// one. Index buffers use the element target. oCTGlVxBuffer<T> adds a RAM
// array of T, value-initialised (identity matrices, white colours, zeros).
//
//     oCTGlVxBuffer<unsigned short> indices(false, GL_ELEMENT_ARRAY_BUFFER);
//     unsigned short* p = indices.AllocRam(6); ...
//     indices.FillVRamStatic(p, 6 * sizeof(unsigned short));
//
// oCGlTank: the two alternating buffer sets of a particle or trail tank.
// oCGlTexture / oCGlCubeMapTexture: the GL texture name of a texture or cube
// map. All on the main thread with the owning context current.

#include "GlEngine/oGlFunctions.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

struct oCParticlesInterlacedVertex;

class oCGlVxBuffer
{
public:
	static constexpr GLuint c_uNoName = 0xFFFFFFFFu;

	explicit oCGlVxBuffer(bool dynamic = false, GLenum target = GL_ARRAY_BUFFER) : m_eTarget(target), m_bDynamic(dynamic) {}
	~oCGlVxBuffer() = default; // the owner frees the store (FreeVRam) while its context is current
	oCGlVxBuffer(oCGlVxBuffer const&) = delete;
	oCGlVxBuffer& operator=(oCGlVxBuffer const&) = delete;

	void Init();
	void Bind();
	// Instanced buffers stream into the bound GL_ARRAY_BUFFER (bind first);
	// others go through FillVRamStatic.
	void FillVRamRaw(void const* data, unsigned bytes);
	// Updates the store in place when the size is the same, or when exact
	// size is off and the data is smaller; otherwise makes a new store.
	// Leaves the target unbound.
	void FillVRamStatic(void const* data, unsigned bytes);
	// A store of the same size is given new contents whole (glBufferData on
	// its name, which drivers take without waiting on or copying the old
	// contents); otherwise as FillVRamStatic. For data rebuilt every frame.
	void FillVRamReplace(void const* data, unsigned bytes);
	// Orphans the store of the bound GL_ARRAY_BUFFER, then uploads.
	void FillVRamInstanced(void const* data, unsigned bytes);
	void OrphanBuffer(unsigned bytes);

	void SetParamId(GLint location) { m_iLocation = location; }
	// Also the component size of byte, short and float types.
	void SetDataType(GLenum type);
	void SetStride(unsigned stride) { m_uStride = stride; }
	void SetSlots(unsigned count, unsigned bytes)
	{
		m_uSlotCount = count;
		m_uSlotBytes = bytes;
	}
	void SetNormalized(bool on) { m_bNormalized = on; }
	void SetInstanced(bool on) { m_bInstanced = on; }
	void SetExactSize(bool on) { m_bExactSize = on; }

	// One attribute of `components` components at a byte offset.
	void BindAndAttribFloatPointer(unsigned components, unsigned offset);
	// Every slot of the element as its own attribute (divisor 1 when instanced).
	void BindAndAttribPointer();
	// Disables every slot's attribute and unbinds the target; no location after.
	void UnbindBuffer();
	// Disables the one attribute; the buffer stays bound.
	void UnbindFloatBuffer();

	// Switching usage drops the store (made again on the next upload); the
	// previous dynamic flag.
	bool SetTemporary(bool on);
	void FreeVRam();
	void HardwareContextLost()
	{
		m_uName = c_uNoName;
		m_uAllocated = 0;
	}

	bool HasStore() const { return m_uName != c_uNoName; }
	bool IsBound() const { return m_bBound; }
	GLenum GetTarget() const { return m_eTarget; }
	GLuint GetName() const { return m_uName; }
	unsigned GetStride() const { return m_uStride; }
	unsigned GetAllocatedBytes() const { return m_uAllocated; }
	unsigned GetFilledBytes() const { return m_uFilled; }
	bool IsDynamic() const { return m_bDynamic; }
	bool IsExactSize() const { return m_bExactSize; }
	GLint GetParamId() const { return m_iLocation; }
	unsigned GetComponentBytes() const { return m_uComponentBytes; }

	oCTString<char> m_sName;

protected:
	bool m_bBound = false;
	GLenum m_eTarget;
	GLuint m_uName = c_uNoName;
	unsigned m_uStride = 0;    // bytes per element, set by the owner
	unsigned m_uAllocated = 0; // bytes of the GL store
	unsigned m_uFilled = 0;    // bytes of the last upload
	bool m_bDynamic;           // GL_DYNAMIC_DRAW instead of GL_STATIC_DRAW
	bool m_bExactSize = true;  // false: a larger store is reused
	bool m_bInstanced = false; // streamed uploads, divisor 1
	GLint m_iLocation = -1;    // first attribute index
	unsigned m_uSlotCount = 1; // consecutive attribute indices per element
	unsigned m_uSlotBytes = 4; // bytes per slot
	GLenum m_eComponentType = GL_FLOAT;
	bool m_bNormalized = false;
	unsigned m_uComponentBytes = 4;
};

template <class T>
class oCTGlVxBuffer : public oCGlVxBuffer
{
public:
	explicit oCTGlVxBuffer(bool dynamic = false, GLenum target = GL_ARRAY_BUFFER) : oCGlVxBuffer(dynamic, target)
	{
		m_uStride = sizeof(T);
	}
	~oCTGlVxBuffer() { delete[] m_pRam; }

	// A new array of count elements when exact size is on or count is beyond
	// the capacity (unless it is the capacity); the old array otherwise.
	// Count in use = count.
	T* AllocRam(unsigned count)
	{
		if ((m_bExactSize || count >= m_uCapacity) && count != m_uCapacity)
		{
			delete[] m_pRam;
			m_pRam = count != 0 ? new T[count]() : nullptr;
			m_uCapacity = count;
		}
		m_uCount = count;
		return m_pRam;
	}
	void FreeRam()
	{
		delete[] m_pRam;
		m_pRam = nullptr;
		m_uCapacity = m_uCount = 0;
	}
	T* GetRam() const { return m_pRam; }
	unsigned GetCapacity() const { return m_uCapacity; }
	unsigned GetCount() const { return m_uCount; }

private:
	unsigned m_uCapacity = 0;
	unsigned m_uCount = 0;
	T* m_pRam = nullptr;
};

// The two alternating buffer sets of a particle or trail tank. Set k (0 or 1)
// is vertex buffer k with the two index buffers k. Writing flips to the other
// set; rendering takes the last one written, so a set the GPU may still read
// is not overwritten by the next rebuild.
//
// A rebuild of n quads, then its draw:
//
//     tank.BeginWrite();
//     oCParticlesInterlacedVertex* v = tank.AllocWriteVertices(n);   // 4 n
//     unsigned bytes = 0;
//     if (void* indices = tank.AllocWriteIndices(n, bytes)) ...fill 6 n indices...
//     ...write the quads, `written` of them (at most n)...
//     tank.UploadWriteSet(written);
//     tank.EndWrite();
//     tank.BeginRender();
//     if (!tank.BindVao(program.m_uSerial)) ...declare the attributes (below)...
//     glDrawElements(GL_TRIANGLES, 6 * tank.GetRenderQuads(), tank.GetRenderIndexType(), 0);
//     glBindVertexArray(0);
//     tank.EndRender();
//
// Indices are 16-bit up to 16383 quads (4 n <= 65534 vertices), 32-bit
// from 16384. Their content depends only on the quad count, so a set whose
// store already holds the indices of at least n quads is neither refilled nor
// uploaded again. Stores only grow (exact size off).
//
// Vertex arrays are cached per (program link serial, set): a steady draw is
// one bind. BindVao answers false for a new vertex array or one whose set
// changed stores since it was declared (GL reuses the names of deleted
// buffers, so names alone cannot tell); the caller then binds
// m_aoVertices[render set], declares the attributes and binds
// GetRenderIndices(), all with the vertex array bound.
class oCGlTank
{
public:
	static constexpr unsigned c_uVertexBytes = 76;
	// Quads up to this count take 16-bit indices.
	static constexpr unsigned c_uMax16BitQuads = 16383;
	// 4 × 76 bytes of vertices a quad must fit the 32-bit byte counts of the stores.
	static constexpr unsigned c_uMaxQuads = 0xFFFFFFFFu / (4 * c_uVertexBytes);

	oCGlTank();
	// Deletes the stores and vertex arrays (owning context current).
	~oCGlTank();
	oCGlTank(oCGlTank const&) = delete;
	oCGlTank& operator=(oCGlTank const&) = delete;

	static unsigned IndexBytesFor(unsigned quads) { return quads > c_uMax16BitQuads ? 4 : 2; }

	// False when unchanged; else all six buffers switch usage (and drop their stores).
	bool SetTemporaryMode(bool on);
	void BeginWrite()
	{
		m_bWriting = true;
		m_uWriteSet = 1 - m_uWriteSet;
	}
	void EndWrite() { m_bWriting = false; }
	void BeginRender()
	{
		m_bRendering = true;
		m_uRenderSet = m_uWriteSet;
	}
	void EndRender() { m_bRendering = false; }
	// Forgets stores and vertex arrays without a GL call.
	void HardwareContextLost();
	// Deletes stores and vertex arrays; RAM stays.
	void FreeVRam();

	// 4 × quads vertices of the write set (null for 0 or more than c_uMaxQuads).
	oCParticlesInterlacedVertex* AllocWriteVertices(unsigned quads);
	// The write set's index RAM of the width quads need (bytes: 2 or 4), to be
	// filled with the indices of all quads; null when its store already holds
	// them. The set's buffer of the other width loses its store and RAM.
	void* AllocWriteIndices(unsigned quads, unsigned& bytes);
	// Uploads `quads` quads of vertices and the indices AllocWriteIndices
	// handed out; the set then draws that many quads.
	void UploadWriteSet(unsigned quads);

	// The render set's 16-bit indices when they have a store, else its 32-bit ones.
	oCGlVxBuffer& GetRenderIndices()
	{
		unsigned const k = m_uRenderSet;
		return m_aoIndices16[k].HasStore() ? static_cast<oCGlVxBuffer&>(m_aoIndices16[k]) : m_aoIndices32[k];
	}
	GLenum GetRenderIndexType() const { return m_aoIndices16[m_uRenderSet].HasStore() ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }
	// Quads the render set holds (0: nothing to draw).
	unsigned GetRenderQuads() const { return m_auQuads[m_uRenderSet]; }
	// Binds the vertex array of (program serial, render set); true when it is
	// declared for the set's current stores.
	bool BindVao(unsigned programSerial);
	unsigned GetVaoCount() const { return m_vVaos.GetLength(); }

	unsigned GetRenderSet() const { return m_uRenderSet; }
	unsigned GetWriteSet() const { return m_uWriteSet; }
	bool IsTemporary() const { return m_bTemporary; }
	bool IsWriting() const { return m_bWriting; }
	bool IsRendering() const { return m_bRendering; }

	oCTGlVxBuffer<oCParticlesInterlacedVertex> m_aoVertices[2];
	oCTGlVxBuffer<unsigned short> m_aoIndices16[2];
	oCTGlVxBuffer<unsigned int> m_aoIndices32[2];

private:
	struct oSVao
	{
		unsigned m_uKey; // serial * 2 + set
		GLuint m_uName;
		unsigned m_uStamp; // the set's stamp when declared
	};
	struct oSVaoLess
	{
		bool operator()(oSVao const& a, oSVao const& b) const { return a.m_uKey < b.m_uKey; }
	};
	void _DeleteVaos();

	bool m_bTemporary = true;
	unsigned m_uRenderSet = 0;
	unsigned m_uWriteSet = 0;
	bool m_bRendering = false;
	bool m_bWriting = false;
	unsigned m_auQuads[2] = {0, 0};
	// Moves whenever a store of the set is made or dropped.
	unsigned m_auStamps[2] = {0, 0};
	// Whether AllocWriteIndices handed out indices to upload.
	bool m_bIndicesToUpload = false;
	oCTVector<oSVao> m_vVaos; // sorted by key
};

class oCGlTexture
{
public:
	// The level count is not kept.
	void Set(GLuint name, unsigned width, unsigned height, unsigned levels);
	void Bind() const { g_oGl.BindTexture(GL_TEXTURE_2D, m_uName); }
	GLenum GetBindMode() const { return GL_TEXTURE_2D; }
	void BindAndSet(unsigned unit, GLint location) const;

	GLuint m_uName = 0xFFFFFFFFu;
	unsigned m_uWidth = 0;
	unsigned m_uHeight = 0;
	bool m_bHasMips = false;
};

class oCGlCubeMapTexture
{
public:
	void Set(GLuint name) { m_uName = name; }
	void Bind() const { g_oGl.BindTexture(GL_TEXTURE_CUBE_MAP, m_uName); }

	GLuint m_uName = 0xFFFFFFFFu;
};

// True when the context lists "GL_EXT_texture_filter_anisotropic"; asked once
// per run (the table must be loaded and a context current the first time).
bool glHasAnisotropic();
// True when the current context lists the extension by its exact name.
bool oGlHasExtension(char const* name);
// The context's extensions, " GL_a GL_b ... " (a space before and after
// each), read from GL once per load of the table.
char const* oGlGetExtensionList();
