// The value UI handler hooks: each at its priority in the start-up order,
// each doing nothing when started or stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Ui/Commands/oUIValueHandlerHooks.h"

TEST(UiValueHandlerHooks, TakeTheirPlacesInTheStartUpOrderAndDoNothing)
{
	std::map<oCGlobalFunction::oTFunction, unsigned> const expected = {
		{&_oCreateBasicUiHandlers, 6000},
		{&_oCreateCollectionUiHandlers, 6000},
		{&_oCreateColorRampUiHandler, 6000},
		{&_oCreateColorUiHandler, 6000},
		{&_oCreateCurveControlUiHandler, 6000},
		{&_oCreateCurveUiHandler, 6000},
		{&_oRegisterDefaultEnumValuesUiHandler, 6000},
		{&_oCreateExternalValueUiHandlers, 6000},
		{&_oCreateVec2RampUiHandler, 6000},
		{&_oCreateVariantUiHandlers, 6000},
		{&_oCreateKernelUiHandlers, 6000},
		{&_oCreateMathSpecificAccessUiHandlers, 6000},
		{&_oCreateRootClassDefaultUiHandlers, 5000},
		{&_oFlagSetUiHandler, 3900},
		{&_oGamePtrUiHandler, 3900},
		{&_oGoStateUiHandler, 3900},
		{&_oIRsSettingsGroupUiHandler, 3900},
		{&_oCreateExtentUnionUiHandlers, 3900},
		{&_oExternalValuesUiHandlers, 3900},
		{&_oCreateUniqueIdFieldsUiHandlers, 3900},
		{&_oCreateMathAdditionnalAccessUiHandlers, 3900},
		{&_oCreateEventTrackUiHandlers, 3900},
		{&_oCreateLine3dUiHandlers, 3900},
		{&_oVec3ValueComputeUiHandler, 3900},
		{&_oRenderUiHandlers, 3900},
		{&_oVisualEffectParticleUiHandler, 3900},
		{&_oParticleSettingUiHandler, 3900},
		{&_oC3dParticleEffectorSizeRampSettingsUiHandler, 3900},
		{&_oC3dParticleEffectorAlphaRampSettingsUiHandler, 3900},
		{&_oC3dParticleEffectorSubImageIndexSettingsUiHandler, 3900},
		{&_oShadowRenderSettingsUiHandler, 3900},
		{&_oParticleEmitterUiHandler, 3900},
		{&_oColorValueComputeUiHandler, 3900},
		{&_oLocalSentenceUiHandlers, 3900},
		{&_oSynchronizableUiHandler, 3900},
		{&_oClearValuesUiReflectionClipboard, 0},
	};
	// The start-up order: every hook once, by descending priority.
	oCGlobalFunction::Sort();
	std::vector<unsigned> order;
	bool inert6000 = false, inert1520 = false;
	for (oCGlobalFunction* hook = oCGlobalFunction::GetFirst(); hook != nullptr; hook = hook->GetNext())
	{
		auto const found = expected.find(hook->GetFunction());
		if (found != expected.end())
		{
			EXPECT_EQ(hook->GetPriority(), found->second);
			EXPECT_TRUE(hook->IsCallable());
			order.push_back(hook->GetPriority());
		}
		// The two resource-reference hooks are present but never called.
		inert6000 = inert6000 || (hook->GetPriority() == 6000 && !hook->IsCallable());
		inert1520 = inert1520 || (hook->GetPriority() == 1520 && !hook->IsCallable());
	}
	EXPECT_EQ(order.size(), expected.size());
	EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend())) << "descending priorities";
	EXPECT_TRUE(inert6000);
	EXPECT_TRUE(inert1520);
	// Started and stopped by hand (starting their priorities would start
	// other modules' hooks too): they return at once.
	for (auto const& [function, priority] : expected)
	{
		function(true);
		function(false);
	}
}
