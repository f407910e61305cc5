import { useEffect, useEffectEvent, useRef, useState } from "react";
import {
  AlertCircle,
  CheckCircle2,
  CircleSlash,
  Download,
  LoaderCircle,
  RefreshCw,
} from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Card, CardContent, CardHeader, CardTitle } from "../../kit/card";
import { cn } from "../../kit/cn";
import { toast } from "../../shell/toast";
import { checkForUpdate, type UpdateCheckResult } from "./check-for-update";
import { installUpdate, type UpdateProgress } from "./install-update";

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The settings card of updates: the offered version, its notes, check and install. */
export function UpdateCard() {
  const { t } = useI18n("settings");
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [progress, setProgress] = useState<UpdateProgress | null>(null);
  // Only successful checks land here: a failed check must never read as "up to date".
  const [result, setResult] = useState<UpdateCheckResult | null>(null);
  const [lastChecked, setLastChecked] = useState<Date | null>(null);
  const mounted = useRef(true);

  const runCheck = async (asked: boolean) => {
    setChecking(true);
    try {
      const found = await checkForUpdate({ rethrow: true });
      if (!mounted.current) return;
      setResult(found);
      setLastChecked(new Date());
      if (asked) {
        if (found.available)
          toast.success(t("update.foundTitle"), {
            description: t("update.foundBody", { version: found.version }),
          });
        else if (found.unasked) toast.info(t("update.unasked"));
        else toast.success(t("update.upToDate"));
      }
    } catch (error) {
      // A silent check has already logged its warning; only an asked-for one is shown.
      if (asked && mounted.current)
        toast.error(t("update.checkFailed"), { description: errorText(error) });
    } finally {
      if (mounted.current) setChecking(false);
    }
  };

  const checkSilently = useEffectEvent(() => void runCheck(false));
  useEffect(() => {
    mounted.current = true;
    checkSilently();
    return () => {
      mounted.current = false;
    };
    // Once per mount: leaving the page discards the card's state.
  }, []);

  const install = async () => {
    if (!result?.available) return;
    setInstalling(true);
    setProgress({ downloaded: 0, contentLength: null, percent: 0 });
    try {
      await installUpdate(result.handle, (p) => mounted.current && setProgress(p));
    } catch (error) {
      toast.error(t("update.installFailed"), { description: errorText(error) });
      if (mounted.current) {
        setInstalling(false);
        setProgress(null);
      }
    }
  };

  const spinner = <RefreshCw className={cn(checking && "animate-spin")} />;

  return (
    <Card data-testid="update-card">
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <Download className="size-4 text-cyan" />
          {t("update.title")}
        </CardTitle>
      </CardHeader>
      <CardContent>
        {result?.available ? (
          <div className="flex flex-col gap-3">
            <div className="flex items-start gap-2">
              <AlertCircle className="mt-0.5 size-4 shrink-0 text-cyan" />
              <div className="min-w-0 flex-1">
                <div className="font-medium">
                  {t("update.availableTitle", { version: result.version })}
                </div>
                <div className="text-xs text-muted-foreground">
                  {t("update.currentVersion", { version: result.currentVersion })}
                </div>
                {result.notes ? (
                  <pre className="mt-2 max-h-[120px] overflow-y-auto font-mono text-xs break-words whitespace-pre-wrap">
                    {result.notes}
                  </pre>
                ) : null}
              </div>
            </div>
            {progress ? (
              <div>
                <div className="h-1.5 overflow-hidden rounded-full bg-muted">
                  <div
                    data-testid="update-progress"
                    className="h-full rounded-full bg-cyan transition-[width] duration-200 ease-out"
                    style={{ width: `${progress.percent ?? 0}%` }}
                  />
                </div>
                <div className="mt-1 font-mono text-xs text-muted-foreground">
                  {progress.percent === null
                    ? t("update.downloading")
                    : `${Math.round(progress.percent)}%`}
                </div>
              </div>
            ) : null}
            <div className="flex flex-wrap gap-2">
              <Button variant="cyan" onClick={() => void install()} disabled={installing}>
                {installing ? <LoaderCircle className="animate-spin" /> : <Download />}
                {installing ? t("update.installing") : t("update.installAction")}
              </Button>
              <Button
                variant="ghost"
                onClick={() => void runCheck(true)}
                disabled={checking || installing}
              >
                {spinner}
                {t("update.recheck")}
              </Button>
            </div>
          </div>
        ) : result?.unasked ? (
          <div className="flex items-center justify-between gap-3">
            <div className="flex items-start gap-2">
              <CircleSlash className="mt-0.5 size-4 shrink-0 text-muted-foreground" />
              <div>
                <div className="font-medium">{t("update.unasked")}</div>
                <div className="text-xs text-muted-foreground">{t("update.unaskedHint")}</div>
              </div>
            </div>
            <Button variant="ghost" disabled>
              {spinner}
              {t("update.checkNow")}
            </Button>
          </div>
        ) : (
          <div className="flex items-center justify-between gap-3">
            <div className="flex items-start gap-2">
              <CheckCircle2
                className={cn("mt-0.5 size-4", result ? "text-green" : "text-muted-foreground")}
              />
              <div>
                <div className="font-medium">
                  {result
                    ? t("update.upToDate")
                    : checking
                      ? t("update.checking")
                      : t("update.neverChecked")}
                </div>
                {lastChecked ? (
                  <div className="text-xs text-muted-foreground">
                    {t("update.lastChecked", { time: lastChecked.toLocaleTimeString() })}
                  </div>
                ) : null}
              </div>
            </div>
            <Button variant="ghost" onClick={() => void runCheck(true)} disabled={checking}>
              {spinner}
              {checking ? t("update.checking") : t("update.checkNow")}
            </Button>
          </div>
        )}
      </CardContent>
    </Card>
  );
}
