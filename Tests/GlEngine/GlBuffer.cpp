/*
 * Checks the GL buffer wrappers against a live context: when a store is reused or remade, what a
 * lost context leaves behind, and what attribute and vertex array state they set. Expected values
 * come from GL queries and from the call counters in g_oGl, which are reset just before the calls
 * being measured. The GlBufferRam tests look only at the arrays in RAM and the set indices, so
 * they do without the context fixture.
 */
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlMeshBuffer.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"
#include "Support/GlTestContext.h"

// Buffer objects read back from Mesa.
class GlBufferTest : public GlContextTest
{
protected:
	// Asks GL, not the wrapper, how large the store behind the buffer's name is. Leaves
	// GL_ARRAY_BUFFER at 0 whatever was bound before.
	GLint StoreSize(oCGlVxBuffer const& b)
	{
		// No store has this size, so a query that writes nothing cannot pass for a result.
		GLint size = -1;
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, b.GetName());
		g_oGl.GetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
		return size;
	}
};

TEST_F(GlBufferTest, StaticUploadsReuseOrRemakeTheStore)
{
	// Each byte holds its own index, which tells this data from the zeros of the first upload.
	unsigned char data[200];
	for (unsigned i = 0; i < 200; ++i) data[i] = (unsigned char)i;
	struct
	{
		bool m_bExact;
		unsigned m_uSecond;
		// The store's size in GL after the second upload. It can exceed the bytes filled: with
		// exact size off, 100 bytes into a 200 byte store leave 200 here and 100 in
		// GetFilledBytes.
		GLint m_iSize;
		bool m_bSameName;
		char const* m_szWhy;
	} const cases[] = {
		{true, 100, 100, false, "exact size: a smaller upload makes a store of its size"},
		{false, 100, 200, true, "exact size off: the larger store is updated in place"},
		{true, 200, 200, true, "the same size is updated in place"},
		{false, 300, 300, false, "a larger upload always makes a new store"},
	};
	for (auto const& c : cases)
	{
		// A fresh buffer for each case, so no store or name carries over from the case before.
		oCGlVxBuffer b;
		b.SetExactSize(c.m_bExact);
		unsigned char big[300] = {};
		b.FillVRamStatic(big, 200);
		GLuint const first = b.GetName();
		// data has only 200 bytes, so the 300 byte case first repeats the 200 byte upload, which
		// keeps the store, and then grows it from big.
		b.FillVRamStatic(data, c.m_uSecond > 200 ? 200 : c.m_uSecond);
		if (c.m_uSecond > 200) b.FillVRamStatic(big, c.m_uSecond);
		EXPECT_EQ(StoreSize(b), c.m_iSize) << c.m_szWhy;
		EXPECT_EQ((b.GetName() == first), c.m_bSameName) << c.m_szWhy;
		EXPECT_EQ(b.GetFilledBytes(), c.m_uSecond) << c.m_szWhy;
		EXPECT_EQ(GetInt(GL_ARRAY_BUFFER_BINDING), 0) << "the target is left unbound";
		if (c.m_uSecond == 100)
		{
			// The last byte written must be 99; a 0 would mean the first upload's contents are
			// still there.
			unsigned char back[100] = {};
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, b.GetName());
			g_oGl.GetBufferSubData(GL_ARRAY_BUFFER, 0, 100, back);
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
			EXPECT_EQ(back[99], 99) << c.m_szWhy;
		}
		b.FreeVRam();
		EXPECT_FALSE(b.HasStore());
	}
}

TEST_F(GlBufferTest, ContextLossForgetsNamesWithoutDeleting)
{
	oCGlVxBuffer b;
	unsigned char data[16] = {};
	b.FillVRamStatic(data, 16);
	// Kept because the wrapper forgets the name below, and the test needs it to delete the object
	// at the end.
	GLuint const old = b.GetName();
	g_oGl.ResetCounts();
	b.HardwareContextLost();
	EXPECT_FALSE(b.HasStore());
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "the owning context is gone: no GL call";
	b.FillVRamStatic(data, 16);
	EXPECT_TRUE(b.HasStore());
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteBuffers), 0u);
	b.FreeVRam();
	g_oGl.DeleteBuffers(1, &old); // this test's context did survive
}

TEST_F(GlBufferTest, UsageSwitchDropsTheStore)
{
	oCGlVxBuffer b(false);
	unsigned char data[8] = {};
	b.FillVRamStatic(data, 8);
	EXPECT_FALSE(b.SetTemporary(false)) << "unchanged usage keeps the store";
	EXPECT_TRUE(b.HasStore());
	// The result is false although the usage did change, so it does not tell whether the store was
	// dropped; HasStore does.
	EXPECT_FALSE(b.SetTemporary(true));
	EXPECT_FALSE(b.HasStore());
	b.FillVRamStatic(data, 8);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, b.GetName());
	GLint usage = 0;
	g_oGl.GetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
	// The usage hint follows the mode set by SetTemporary, even for an upload through
	// FillVRamStatic.
	EXPECT_EQ(usage, GL_DYNAMIC_DRAW);
	b.FreeVRam();
}

TEST_F(GlBufferTest, InstancedAttributesSpanSlots)
{
	// Attribute pointers, enables and divisors are recorded in the bound vertex array, so this one
	// stays bound until the last query.
	GLuint vao = 0;
	g_oGl.GenVertexArrays(1, &vao);
	g_oGl.BindVertexArray(vao);
	oCTGlVxBuffer<oCMatrix4> m(true);
	// A matrix attribute takes one slot per column: 4 slots of 16 bytes make the 64 byte stride.
	// Starting at parameter 2 they occupy locations 2 to 5, and querying 5 shows that the last
	// slot was set up too.
	m.SetSlots(4, 16);
	m.SetInstanced(true);
	m.SetParamId(2);
	m.AllocRam(3);
	m.Init(); // streamed buffers get their name up front
	m.Bind();
	m.FillVRamRaw(m.GetRam(), 3 * sizeof(oCMatrix4));
	m.BindAndAttribPointer();
	GLint size = 0, stride = 0, divisor = 0, on = 0;
	g_oGl.GetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
	g_oGl.GetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
	g_oGl.GetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
	g_oGl.GetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
	EXPECT_EQ(size, 4);
	EXPECT_EQ(stride, 64);
	EXPECT_EQ(divisor, 1);
	EXPECT_EQ(on, 1);
	// Unbinding has to undo the divisor and the enable on every slot, or a later draw with this
	// vertex array would still step location 5 per instance.
	m.UnbindBuffer();
	g_oGl.GetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
	g_oGl.GetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
	EXPECT_EQ(divisor, 0);
	EXPECT_EQ(on, 0);
	EXPECT_EQ(m.GetParamId(), -1);
	EXPECT_EQ(m.GetRam()[2].m_af[3][3], 1.0f) << "new matrices are the identity";
	g_oGl.BindVertexArray(0);
	g_oGl.DeleteVertexArrays(1, &vao);
	m.FreeVRam();
}

TEST(GlBufferRam, AllocRamKeepsOrRenews)
{
	struct
	{
		bool m_bExact;
		unsigned m_uSecond;
		bool m_bSameArray;
		char const* m_szWhy;
	} const cases[] = {
		{false, 10, true, "smaller with exact size off: the array stays"},
		{true, 10, false, "smaller with exact size on: a new array"},
		{false, 20, false, "larger: a new array"},
		{true, 16, true, "the capacity itself: the array stays"},
	};
	for (auto const& c : cases)
	{
		oCTGlVxBuffer<oCColor> b;
		b.SetExactSize(c.m_bExact);
		oCColor* first = b.AllocRam(16);
		// Overwrites the white default, so the alpha of 1 checked below can only come from newly
		// constructed colours.
		first[0] = oCColor(0, 0, 0, 0);
		oCColor* second = b.AllocRam(c.m_uSecond);
		EXPECT_EQ(second == first, c.m_bSameArray) << c.m_szWhy;
		EXPECT_EQ(b.GetCount(), c.m_uSecond) << c.m_szWhy;
		// A kept array still has room for 16 while its count drops to 10; a renewed one has
		// exactly the capacity asked for.
		EXPECT_EQ(b.GetCapacity(), c.m_bSameArray ? 16u : c.m_uSecond) << c.m_szWhy;
		if (!c.m_bSameArray)
		{
			EXPECT_EQ(second[0].m_fA, 1.0f) << "new colours are white";
		}
	}
}

TEST(GlBufferRam, TankSetsAlternate)
{
	oCGlTank tank;
	EXPECT_TRUE(tank.IsTemporary());
	EXPECT_TRUE(tank.m_aoIndices16[1].IsDynamic());
	EXPECT_FALSE(tank.m_aoIndices32[0].IsExactSize()) << "tank stores only grow";
	tank.BeginWrite();
	tank.EndWrite();
	tank.BeginRender();
	// The render set moves to the set just written once BeginRender follows a finished write.
	EXPECT_EQ(tank.GetRenderSet(), 1u);
	tank.EndRender();
	tank.BeginWrite();
	tank.BeginWrite();
	EXPECT_EQ(tank.GetRenderSet(), 1u) << "writing alone never moves the render set";
	EXPECT_EQ(tank.GetWriteSet(), 1u);
	EXPECT_FALSE(tank.SetTemporaryMode(true)) << "unchanged";
	EXPECT_TRUE(tank.SetTemporaryMode(false));
	// The mode is passed on to the buffers the tank holds.
	EXPECT_FALSE(tank.m_aoVertices[0].IsDynamic());
}

TEST_F(GlBufferTest, VertexArraysAreKeptPerLinkSerial)
{
	// One mesh serves all the rows, so their order matters: a row marked as cached relies on an
	// earlier row with the same serial and instancing flag.
	oCGlMeshBuffer mesh;
	unsigned const a = oGlNewProgramSerial();
	unsigned const b = oGlNewProgramSerial();
	struct
	{
		unsigned m_uSerial;
		bool m_bInstanced;
		bool m_bCached;
		char const* m_szWhy;
	} const cases[] = {
		{a, false, false, "first use makes a vertex array"},
		{a, false, true, "the same program again is one bind"},
		{a, true, false, "instanced draws have their own"},
		{b, false, false, "a program relinked under a reused GL name has a new serial"},
		{a, true, true, "earlier entries stay found after inserts"},
	};
	for (auto const& c : cases)
	{
		// Returns true when the vertex array already existed. The three misses in the table give
		// the count of 3 below.
		EXPECT_EQ(mesh.GetOrCreateVaoAndBind(c.m_uSerial, c.m_bInstanced), c.m_bCached) << c.m_szWhy;
		EXPECT_NE(GetInt(GL_VERTEX_ARRAY_BINDING), 0) << c.m_szWhy;
	}
	g_oGl.BindVertexArray(0);
	EXPECT_EQ(mesh.GetVaoCount(), 3u);

	mesh.HardwareContextLost();
	EXPECT_EQ(mesh.GetVaoCount(), 0u) << "names of a lost context are forgotten, not reused";
	g_oGl.ResetCounts();
	// The same key as the first row, yet a miss, since the loss emptied the cache.
	EXPECT_FALSE(mesh.GetOrCreateVaoAndBind(a, false));
	g_oGl.BindVertexArray(0);
	mesh.FreeVRam();
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteVertexArrays), 1u) << "only the live one is deleted";
}

TEST_F(GlBufferTest, AnisotropyIsAskedOfTheExtensionList)
{
	// This first call may query GL; its answer is kept, so the call after the reset must make no
	// GL call.
	EXPECT_EQ(glHasAnisotropic(), oGlHasExtension("GL_EXT_texture_filter_anisotropic"));
	g_oGl.ResetCounts();
	glHasAnisotropic();
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "asked once per run";
	// This is a prefix of the real extension name, which a plain substring search would wrongly
	// accept.
	EXPECT_FALSE(oGlHasExtension("GL_EXT_texture_filter")) << "names match whole";
}
