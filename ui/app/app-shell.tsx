import { lazy, Suspense, useEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { useI18n } from "../i18n/use-i18n";
import { prepareClassMerge } from "../kit/cn";
import { OPEN_ONBOARDING_EVENT, useOnboardingFlow } from "../settings/onboarding/onboarding-flow";
import { GuidedTour } from "../settings/tour/guided-tour";
import { BottomNav } from "../shell/bottom-nav";
import { ErrorBoundary } from "../shell/error-boundary";
import { useFocusPageHeading } from "../shell/focus-page-heading";
import { showFileNoticeToasts } from "../shell/file-notice-toasts";
import { NavigateEventBridge } from "../shell/navigate-event-bridge";
import { setNavigateHandler } from "../shell/navigation";
import { Sidebar } from "../shell/sidebar";
import { Toaster } from "../shell/toaster";
import { AppRoutes } from "./app-routes";
import { loadPagesAhead } from "./load-pages-ahead";
import { offerUpdate } from "./offer-update";

export const UPDATE_CHECK_DELAY_MS = 5000;

// The scheduler and what it runs (runner, connectors, cron parsing) stay out of the first
// screen's code; it starts once that code has loaded.
let scheduler: Promise<typeof import("../automation/scheduler/scheduler")> | null = null;
function startScheduler(): void {
  scheduler ??= import("../automation/scheduler/scheduler");
  void scheduler.then((module) => module.startScheduler());
}

// Most starts never show the first-run dialog: its code loads when it first opens.
const OnboardingDialog = lazy(async () => ({
  default: (await import("../settings/onboarding/onboarding-dialog")).OnboardingDialog,
}));

/** The frame around the pages: navigation, the page area, toasts and the first-run flow. */
export function AppShell() {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { i18n } = useI18n();
  const language = i18n.language;
  const onboarding = useOnboardingFlow();
  const { checkOnboardingAtStart, openOnboarding } = onboarding;
  // Once opened, the dialog stays mounted so that it can close with its animation.
  const [onboardingUsed, setOnboardingUsed] = useState(false);
  if (onboarding.open && !onboardingUsed) setOnboardingUsed(true);
  const pageArea = useRef<HTMLElement>(null);
  useFocusPageHeading(pathname, pageArea);

  useEffect(() => showFileNoticeToasts(), []);
  useEffect(() => loadPagesAhead(), []);

  // The frame has been painted without merging classes; the pages merge theirs. A task of its
  // own, so that the replies of the start's reads are not held up behind it.
  useEffect(() => {
    const timer = setTimeout(prepareClassMerge, 0);
    return () => clearTimeout(timer);
  }, []);

  // The start-up block: again after every change of path or language, never for a change
  // of the query alone (the router's navigate function only changes with the path).
  useEffect(() => {
    setNavigateHandler((path) => void navigate(path));
    startScheduler();
    void checkOnboardingAtStart();
    // Re-armed by every run, so the check waits until the user has stayed put for a while.
    const updateTimer = setTimeout(() => void offerUpdate(), UPDATE_CHECK_DELAY_MS);
    window.addEventListener(OPEN_ONBOARDING_EVENT, openOnboarding);
    return () => {
      clearTimeout(updateTimer);
      window.removeEventListener(OPEN_ONBOARDING_EVENT, openOnboarding);
    };
  }, [navigate, pathname, language, checkOnboardingAtStart, openOnboarding]);

  return (
    <>
      <NavigateEventBridge />
      <Sidebar />
      <BottomNav />
      <main ref={pageArea} className="min-h-screen min-w-0 flex-1 p-4 pb-24 lg:ml-[260px] lg:p-10">
        <ErrorBoundary key={pathname}>
          <AppRoutes />
        </ErrorBoundary>
      </main>
      <Toaster />
      {onboardingUsed && (
        <Suspense fallback={null}>
          <OnboardingDialog
            open={onboarding.open}
            initialLanguage={onboarding.initialLanguage}
            onClose={onboarding.closeOnboarding}
            onComplete={onboarding.completeOnboarding}
          />
        </Suspense>
      )}
      <GuidedTour />
    </>
  );
}
