import { useState } from "react";
import { LayoutGridIcon, LoaderCircleIcon } from "lucide-react";
import { useI18n } from "../i18n/use-i18n";
import { Button } from "../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../kit/dialog";
import { toast } from "../shell/toast";
import { applyTemplatePack } from "./apply-template-pack";
import { templatePacks } from "./template-packs";

export interface TemplatesDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onApplied?: (count: number) => void;
}

/** Lists the template packs and applies the one picked, one pack at a time. */
export function TemplatesDialog({ open, onOpenChange, onApplied }: TemplatesDialogProps) {
  const { t } = useI18n("templates");
  const [applying, setApplying] = useState<string | null>(null);

  const apply = async (packId: string) => {
    if (applying) return;
    setApplying(packId);
    try {
      const count = await applyTemplatePack(packId);
      toast.success(t("applied", { count }));
      onOpenChange(false);
      onApplied?.(count);
    } catch (error) {
      toast.error(t("applyFailed"), {
        description: error instanceof Error ? error.message : String(error),
      });
    } finally {
      setApplying(null);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-lg" data-testid="templates-dialog">
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <LayoutGridIcon className="size-4 text-cyan" />
            {t("title")}
          </DialogTitle>
          <p className="text-sm text-muted-foreground">{t("intro")}</p>
        </DialogHeader>
        <div className="space-y-3">
          {templatePacks.map((pack) => (
            <div
              key={pack.id}
              data-pack={pack.id}
              className="flex items-center gap-4 rounded-xl border border-border p-4"
            >
              <div className="min-w-0 flex-1">
                <p className="font-semibold">{t(pack.titleKey)}</p>
                <p className="text-xs text-muted-foreground">{t(pack.descriptionKey)}</p>
                <p className="mt-1 font-mono text-[11px] text-muted-foreground">
                  {t("kpiCount", { count: pack.kpis.length })}
                </p>
              </div>
              <Button
                variant="cyan"
                size="sm"
                disabled={applying !== null}
                onClick={() => void apply(pack.id)}
              >
                {applying === pack.id ? (
                  <LoaderCircleIcon className="animate-spin" aria-label={t("usePack")} />
                ) : (
                  t("usePack")
                )}
              </Button>
            </div>
          ))}
        </div>
      </DialogContent>
    </Dialog>
  );
}
