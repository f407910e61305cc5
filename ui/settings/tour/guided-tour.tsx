import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { useNavigate } from "react-router";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { loadConfig, updateConfig } from "../../store/config-store";
import { START_TOUR_EVENT } from "../onboarding/onboarding-flow";
import {
  findAnchor,
  POPOVER_WIDTH,
  tourGeometry,
  visibleSteps,
  waitForAnchor,
  type Rect,
  type TourStep,
} from "./tour-steps";

const MOTION = "300ms var(--motion-ease-in-out)";

function measure(element: Element): Rect {
  const { top, left, width, height } = element.getBoundingClientRect();
  return { top, left, width, height };
}

/** Highlights the main controls one by one after onboarding; ends as completed in any way. */
export function GuidedTour() {
  const { t } = useI18n("onboarding");
  const navigate = useNavigate();
  const [steps, setSteps] = useState<TourStep[]>([]);
  const [index, setIndex] = useState(0);
  const [rect, setRect] = useState<Rect | null>(null);
  const busy = useRef(false);
  const running = steps.length > 0;

  const finishTour = useCallback((completed: boolean) => {
    setSteps([]);
    setIndex(0);
    setRect(null);
    busy.current = false;
    // The tour has ended either way; a failed write reaches the global handler.
    if (completed) void updateConfig({ tourCompleted: true });
  }, []);

  useEffect(() => {
    const start = async () => {
      if (busy.current) return;
      busy.current = true;
      try {
        if ((await loadConfig()).tourCompleted === true) {
          busy.current = false;
          return;
        }
        void navigate("/");
        await waitForAnchor("add-kpi");
        const kept = visibleSteps();
        if (kept.length === 0) {
          busy.current = false;
          return;
        }
        setIndex(0);
        setSteps(kept);
      } catch (error) {
        busy.current = false;
        throw error;
      }
    };
    const onStart = () => void start();
    window.addEventListener(START_TOUR_EVENT, onStart);
    return () => window.removeEventListener(START_TOUR_EVENT, onStart);
  }, [navigate]);

  const step = running ? steps[index] : null;

  // Follow the current anchor through scrolls and resizes; end when it has gone. Measured before
  // paint, so a new step's text never shows at the previous step's place (and then moves under
  // the pointer).
  useLayoutEffect(() => {
    if (!step) return;
    const element = findAnchor(step.anchor);
    if (!element) {
      finishTour(true);
      return;
    }
    element.scrollIntoView?.({ block: "nearest", inline: "nearest" });
    const update = () => {
      const current = findAnchor(step.anchor);
      if (current) setRect(measure(current));
      else finishTour(true);
    };
    update();
    window.addEventListener("resize", update);
    document.addEventListener("scroll", update, true);
    return () => {
      window.removeEventListener("resize", update);
      document.removeEventListener("scroll", update, true);
    };
  }, [step, finishTour]);

  useEffect(() => {
    if (!running) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") finishTour(true);
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [running, finishTour]);

  if (!step || !rect) return null;
  const { spotlight, popover } = tourGeometry(rect, step.placement, {
    width: window.innerWidth,
    height: window.innerHeight,
  });
  const last = index === steps.length - 1;
  return createPortal(
    <div className="fixed inset-0 z-[200]" data-slot="guided-tour">
      <div
        aria-hidden
        className="pointer-events-none fixed rounded-[12px] border border-cyan/50"
        style={{
          ...spotlight,
          boxShadow: "0 0 0 9999px rgba(2, 6, 12, 0.72), 0 0 18px rgba(0, 212, 255, 0.35)",
          transition: `all ${MOTION}`,
        }}
      />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="tour-title"
        className="glass-strong fixed rounded-xl bg-popover p-4 text-popover-foreground shadow-2xl"
        style={{
          top: popover.top,
          left: popover.left,
          maxWidth: POPOVER_WIDTH,
          width: "calc(100vw - 24px)",
          transition: `top ${MOTION}, left ${MOTION}`,
        }}
      >
        <div className="mb-2 flex items-center justify-between">
          <span className="text-[10px] font-semibold tracking-wider text-cyan uppercase">
            {t("tour.step", { current: index + 1, total: steps.length })}
          </span>
          <button
            type="button"
            className="text-xs text-muted-foreground hover:text-foreground"
            onClick={() => finishTour(true)}
          >
            {t("tour.skip")}
          </button>
        </div>
        <h3 id="tour-title" className="text-sm font-bold">
          {t(step.title)}
        </h3>
        <p className="mt-1 text-xs text-muted-foreground">{t(step.body)}</p>
        <div className="mt-4 flex items-center justify-between">
          <Button
            variant="ghost"
            size="sm"
            disabled={index === 0}
            onClick={() => setIndex((i) => Math.max(0, i - 1))}
          >
            {t("tour.back")}
          </Button>
          <Button
            variant="cyan"
            size="sm"
            onClick={() => (last ? finishTour(true) : setIndex((i) => i + 1))}
          >
            {last ? t("tour.done") : t("tour.next")}
          </Button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
