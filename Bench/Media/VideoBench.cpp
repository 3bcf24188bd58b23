// Video pictures: oCVideo::UpdateRendering with the Theora decoder, one
// picture a call (the file read in 4096-byte chunks, the packets decoded,
// the picture converted into the texture's CPU pixels; no GL upload), against
// raw libtheora decoding the same packets, read into memory beforehand
// (th_decode_packetin, th_decode_ycbcr_out, at the engine decoder's starting
// post-processing level, the library's maximum), plus the same conversion
// (oColorConversion::YUV422_TO_RGBA32) into a plain buffer. The clips, 60
// pictures at 30 fps, are written once by the clip generator.
// The upload pair, on Mesa llvmpipe (SDL's offscreen driver), glFinish per
// picture: UpdateRendering with the GL render module there (decoding,
// conversion and the texture's upload on unlock) against one bare
// glTexSubImage2D of a decoded frame's bytes into a texture of the same size,
// and the engine's upload alone (lock, pixels, unlock) against the same bare call.
//
//     taskset -c 3 build/bench/Bench/BenchVideo --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "GlBenchContext.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Theora/oTheoraVideoDecoder.h"
#include "Video/oVideo.h"
#include "VideoGen/oVideoGen.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	constexpr uint32_t c_uFrames = 60;

	void StartOnce()
	{
		static bool const s_bStarted = [] {
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			oIVideoDecoder::RegisterImplementation(&_oNewTheoraVideoDecoder, oCTStrLiteral<char>(".ogv"), 0);
			return true;
		}();
		(void)s_bStarted;
	}

	std::string const& Clip(uint32_t width, uint32_t height)
	{
		static std::map<uint32_t, std::string> s_oPaths;
		std::string& path = s_oPaths[width];
		if (path.empty())
		{
			path = "/tmp/tarn-bench-video-" + std::to_string(getpid()) + "-" + std::to_string(width) + ".ogv";
			oSVideoGenClip clip;
			clip.m_uPictureWidth = width, clip.m_uPictureHeight = height, clip.m_uFrames = c_uFrames, clip.m_iQuality = 40;
			std::string error;
			if (!oVideoGenWriteClip(path, clip, error))
				std::fprintf(stderr, "%s\n", error.c_str());
		}
		return path;
	}

	void VideoUpdateRendering(benchmark::State& state)
	{
		StartOnce();
		uint32_t const width = uint32_t(state.range(0)), height = uint32_t(state.range(1));
		oCVideo video;
		video._SetFilePath(oCTStr<char>(Clip(width, height).c_str()));
		video.SetLoop(true);
		if (!video.Start(false, 0.f))
		{
			state.SkipWithError("no video");
			return;
		}
		oCTResourcePtr<oCTexture> texture = video.CreateTexture();
		for (auto _ : state)
			video.UpdateRendering(texture, 1.f / 30.f);
		video.Stop(texture);
		state.SetItemsProcessed(state.iterations());
	}

	// The clip's Theora packets, headers first.
	struct oSPackets
	{
		std::vector<std::vector<unsigned char>> m_aData;
		std::vector<ogg_int64_t> m_aiGranule;
	};

	oSPackets ReadPackets(std::string const& path)
	{
		oSPackets packets;
		std::FILE* file = std::fopen(path.c_str(), "rb");
		ogg_sync_state sync;
		ogg_sync_init(&sync);
		ogg_stream_state stream;
		bool streamOpen = false;
		ogg_page page;
		ogg_packet packet;
		for (;;)
		{
			char* buffer = ogg_sync_buffer(&sync, 4096);
			size_t const bytes = std::fread(buffer, 1, 4096, file);
			ogg_sync_wrote(&sync, long(bytes));
			while (ogg_sync_pageout(&sync, &page) > 0)
			{
				if (!streamOpen)
					ogg_stream_init(&stream, ogg_page_serialno(&page)), streamOpen = true;
				ogg_stream_pagein(&stream, &page);
				while (ogg_stream_packetout(&stream, &packet) > 0)
				{
					packets.m_aData.emplace_back(packet.packet, packet.packet + packet.bytes);
					packets.m_aiGranule.push_back(packet.granulepos);
				}
			}
			if (bytes == 0)
				break;
		}
		if (streamOpen)
			ogg_stream_clear(&stream);
		ogg_sync_clear(&sync);
		std::fclose(file);
		return packets;
	}

	ogg_packet MakePacket(oSPackets& packets, size_t i)
	{
		ogg_packet p = {};
		p.packet = packets.m_aData[i].data();
		p.bytes = long(packets.m_aData[i].size());
		p.b_o_s = i == 0;
		p.granulepos = packets.m_aiGranule[i];
		p.packetno = ogg_int64_t(i);
		return p;
	}

	void RawTheora(benchmark::State& state)
	{
		uint32_t const width = uint32_t(state.range(0)), height = uint32_t(state.range(1));
		oSPackets packets = ReadPackets(Clip(width, height));
		th_info info;
		th_comment comment;
		th_setup_info* setup = nullptr;
		th_info_init(&info);
		th_comment_init(&comment);
		size_t i = 0;
		for (; i < packets.m_aData.size(); ++i)
		{
			ogg_packet p = MakePacket(packets, i);
			if (th_decode_headerin(&info, &comment, &setup, &p) <= 0)
				break;
		}
		size_t const firstData = i;
		uint32_t const frameW = info.frame_width, frameH = info.frame_height;
		std::vector<uint8_t> pixels(size_t(frameW) * frameH * 4);
		th_dec_ctx* decoder = nullptr;
		for (auto _ : state)
		{
			if (!decoder || i == packets.m_aData.size())
			{
				state.PauseTiming();
				if (decoder)
					th_decode_free(decoder);
				decoder = th_decode_alloc(&info, setup);
				// The level the engine's decoder starts at.
				int level = 0;
				th_decode_ctl(decoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level));
				th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
				i = firstData;
				state.ResumeTiming();
			}
			ogg_packet p = MakePacket(packets, i++);
			ogg_int64_t granule = 0;
			th_decode_packetin(decoder, &p, &granule);
			th_ycbcr_buffer planes;
			th_decode_ycbcr_out(decoder, planes);
			uint32_t const chromaW = (frameW + 1) / 2, rowBytes = frameW * 4;
			for (uint32_t y = 0; y < frameH; ++y)
				oColorConversion::YUV422_TO_RGBA32(pixels.data() + size_t(y) * rowBytes, rowBytes, planes[0].data + ptrdiff_t(y) * planes[0].stride,
					frameW, planes[1].data + ptrdiff_t(y >> 1) * planes[1].stride, planes[2].data + ptrdiff_t(y >> 1) * planes[2].stride, chromaW,
					frameW, 1, rowBytes, frameW, chromaW);
			benchmark::DoNotOptimize(pixels.data());
		}
		if (decoder)
			th_decode_free(decoder);
		th_setup_free(setup);
		th_comment_clear(&comment);
		th_info_clear(&info);
		state.SetItemsProcessed(state.iterations());
	}
}

namespace
{
	// The GL context of the upload benchmarks, opened once for the process
	// (a context per benchmark would re-create the module's resources).
	oCGlBenchContext* GlContext()
	{
		static oCGlBenchContext* s_pGl = [] {
			StartOnce();
			oCGlBenchContext* gl = new oCGlBenchContext;
			if (!gl->Open())
			{
				delete gl;
				return (oCGlBenchContext*)nullptr;
			}
			// Closed before the engine's globals go, which the module's shut-down uses.
			std::atexit([] {
				GlContext()->Close();
				delete GlContext();
			});
			return gl;
		}();
		return s_pGl;
	}

	// The clip of the state's size started, in the GL context; false (the
	// benchmark skipped) without either.
	bool StartGlVideo(benchmark::State& state, oCVideo& video, bool loop)
	{
		if (!GlContext())
		{
			state.SkipWithError("no GL context");
			return false;
		}
		video._SetFilePath(oCTStr<char>(Clip(uint32_t(state.range(0)), uint32_t(state.range(1))).c_str()));
		video.SetLoop(loop);
		if (!video.Start(false, 0.f))
		{
			state.SkipWithError("no video");
			return false;
		}
		return true;
	}

	// UpdateRendering as above with the render module there: the unlock
	// uploads each new picture into the GL texture (glFinish per picture, so
	// the figure holds llvmpipe's copy).
	void VideoUpdateRenderingGl(benchmark::State& state)
	{
		oCVideo video;
		if (!StartGlVideo(state, video, true))
			return;
		oCTResourcePtr<oCTexture> texture = video.CreateTexture();
		texture->InstallResource();
		oGlBenchTimeSteadyFrames(state, [&] { video.UpdateRendering(texture, 1.f / 30.f); });
		video.Stop(texture);
		texture.Clear();
		state.SetItemsProcessed(state.iterations());
	}

	// The engine's upload alone, as UpdateRendering leaves it to the unlock
	// after a new picture: the texture locked, its pixels asked for, unlocked.
	void VideoTextureUpload(benchmark::State& state)
	{
		oCVideo video;
		if (!StartGlVideo(state, video, false))
			return;
		oCTResourcePtr<oCTexture> texture = video.CreateTexture();
		texture->InstallResource();
		video.UpdateRendering(texture, 1.f / 30.f);
		unsigned const align = video.GetDecoder()->GetBufferMinAlign();
		oGlBenchTimeSteadyFrames(state, [&] {
			oCRscLocker lock(texture.Get());
			benchmark::DoNotOptimize(texture->GetOrAllocPixelsRaw(4, align));
		});
		video.Stop(texture);
		texture.Clear();
		state.SetItemsProcessed(state.iterations());
	}

	// The reference of the upload alone: a frame's bytes, as the decoder
	// leaves them, sent with one bare glTexSubImage2D into an RGBA8 texture
	// of the same size, glFinish per picture.
	void BareTexSubImage(benchmark::State& state)
	{
		oCVideo video;
		if (!StartGlVideo(state, video, false))
			return;
		oCUInt2 const frame = video.GetBufferSize();
		std::vector<oCColor4u> pixels(size_t(frame.m_uX) * frame.m_uY);
		video.GetDecoder()->Progress(1.f / 30.f, pixels.data());
		video.Stop(oCTResourcePtr<oCTexture>());
		GLuint name = 0;
		g_oGl.GenTextures(1, &name);
		g_oGl.BindTexture(GL_TEXTURE_2D, name);
		g_oGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(frame.m_uX), GLsizei(frame.m_uY), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
		oGlBenchTimeSteadyFrames(state, [&] {
			g_oGl.BindTexture(GL_TEXTURE_2D, name);
			g_oGl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(frame.m_uX), GLsizei(frame.m_uY), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		});
		g_oGl.DeleteTextures(1, &name);
		state.SetItemsProcessed(state.iterations());
	}
}

BENCHMARK(VideoUpdateRendering)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(RawTheora)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(VideoUpdateRenderingGl)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(VideoTextureUpload)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BareTexSubImage)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
