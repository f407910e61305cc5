import { Component, type ErrorInfo, type ReactNode } from "react";
import { RotateCcwIcon, TriangleAlertIcon } from "lucide-react";
import { i18n } from "../i18n/i18n";
import { Button } from "../kit/button";
import { captureError } from "./crash-reporting";
import { reloadPage } from "./page-load";

interface Props {
  children: ReactNode;
}

// `caught` rather than a null test: a page may throw null or undefined.
interface State {
  caught: boolean;
  error: unknown;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Keeps a failing page from taking the frame down. The frame keys it by path to clear it. */
export class ErrorBoundary extends Component<Props, State> {
  state: State = { caught: false, error: undefined };

  static getDerivedStateFromError(error: unknown): State {
    return { caught: true, error };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("[ErrorBoundary]", error, info.componentStack);
    captureError(error);
  }

  render() {
    if (!this.state.caught) return this.props.children;
    // Straight from the instance with English defaults: this screen must not fail in turn.
    const t = (key: string, defaultValue: string) => i18n.t(key, { defaultValue });
    return (
      <div
        role="alert"
        className="flex min-h-[60vh] flex-col items-center justify-center gap-4 px-4 text-center"
      >
        <div className="flex size-12 items-center justify-center rounded-xl border border-red/30 bg-red/10">
          <TriangleAlertIcon className="size-6 text-red" />
        </div>
        <h2 className="text-lg font-bold">{t("errors:boundaryTitle", "Something went wrong")}</h2>
        <p className="max-w-md text-sm text-muted-foreground">
          {t(
            "errors:boundaryBody",
            "This screen hit an unexpected error. Your data is safe on disk — try reloading.",
          )}
        </p>
        <Button variant="outline" onClick={reloadPage}>
          <RotateCcwIcon />
          {t("errors:reload", "Reload")}
        </Button>
        <p className="max-w-md truncate font-mono text-[11px] text-muted-foreground/40">
          {messageOf(this.state.error)}
        </p>
      </div>
    );
  }
}
