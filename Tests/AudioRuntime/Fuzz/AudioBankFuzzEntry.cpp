#include "Fuzz/AudioBankFuzzEntry.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioRuntime/oAudioEvents.h"

namespace
{
	std::string const& oFuzzShippedMasterBank()
	{
		static std::string const bytes = [] {
			std::ifstream in(TARN_TEST_DATA "/Banks/Master.bank", std::ios::binary);
			return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		}();
		return bytes;
	}

	// Events beyond this are loaded but not played: a mutated count must
	// not make one input take minutes.
	constexpr int c_iFuzzMaxPlayed = 64;

	void oFuzzPlayEvery(oCAudioEventSystem& system, oCAudioBank& bank)
	{
		oCAudioEventDesc* events[c_iFuzzMaxPlayed] = {};
		int const count = bank.GetEventList(events, c_iFuzzMaxPlayed);
		std::vector<oCAudioEventInstance*> playing;
		for (int i = 0; i < count; ++i)
		{
			oCAudioEventInstance* instance = nullptr;
			if (events[i] && events[i]->CreateInstance(instance) == oEAudioResult::Ok && instance)
			{
				instance->Start();
				playing.push_back(instance);
			}
		}
		std::vector<float> block(480 * 2);
		for (int i = 0; i < 2; ++i)
		{
			system.GetLowLevel()->Render(block.data(), 480);
			system.Update();
		}
		for (oCAudioEventInstance* instance : playing)
			instance->Release();
		system.Update();
	}

	bool oFuzzLoadBank(uint8_t const* data, size_t size, bool afterMaster)
	{
		oCAudioEventSystem* system = oCAudioEventSystem::Create();
		if (!system)
			return false;
		bool took = false;
		if (system->GetLowLevel()->SetOutput(oEAudioOutput::Buffer) == oEAudioResult::Ok &&
			system->Initialize(64, oAudioInit::c_uRightHanded) == oEAudioResult::Ok)
		{
			oCAudioBank* master = nullptr;
			std::string const& masterBytes = oFuzzShippedMasterBank();
			if (afterMaster)
				system->LoadBankMemory(masterBytes.data(), uint32_t(masterBytes.size()), "Master", master);
			oCAudioBank* bank = nullptr;
			if (size <= 0xFFFFFFFFu && system->LoadBankMemory(data, uint32_t(size), "fuzz", bank) == oEAudioResult::Ok && bank)
			{
				took = true;
				oFuzzPlayEvery(*system, *bank);
				bank->Unload();
			}
		}
		system->Release();
		return took;
	}
} // namespace

int oAudioFuzzBankReader(uint8_t const* data, size_t size, unsigned* loaded)
{
	unsigned const took = unsigned(oFuzzLoadBank(data, size, false)) + unsigned(oFuzzLoadBank(data, size, true));
	if (loaded)
		*loaded = took;
	return 0;
}
