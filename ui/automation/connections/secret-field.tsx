import { EyeIcon, EyeOffIcon } from "lucide-react";
import { useState, type CSSProperties } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import { CodeTextarea } from "../../kit/code-textarea";
import { Input } from "../../kit/input";

const SA_PLACEHOLDER = '{\n  "type": "service_account",\n  "project_id": "...",\n  ...\n}';

/** A secret stays masked until the user asks to see it. */
export function SecretField({
  id,
  multiline,
  value,
  placeholder,
  invalid,
  onChange,
  onBlur,
}: {
  id: string;
  multiline: boolean;
  value: string;
  placeholder?: string;
  invalid: boolean;
  onChange: (value: string) => void;
  onBlur: () => void;
}) {
  const { t } = useI18n("connections");
  const [shown, setShown] = useState(false);
  const border = invalid ? "border-red" : undefined;
  return (
    <div className="relative">
      {multiline ? (
        <CodeTextarea
          id={id}
          rows={8}
          value={value}
          placeholder={SA_PLACEHOLDER}
          data-masked={!shown}
          // WebKit's own masking for a text area, which has no password type.
          style={shown ? undefined : ({ WebkitTextSecurity: "disc" } as CSSProperties)}
          className={cn(
            "w-full rounded-lg border border-input bg-transparent px-2.5 py-1.5 pr-9 text-xs outline-none",
            border,
          )}
          onChange={(e) => onChange(e.target.value)}
          onBlur={onBlur}
        />
      ) : (
        <Input
          id={id}
          type={shown ? "text" : "password"}
          autoComplete="off"
          spellCheck={false}
          value={value}
          placeholder={placeholder}
          className={cn("pr-9 font-mono", border)}
          onChange={(e) => onChange(e.target.value)}
          onBlur={onBlur}
        />
      )}
      <button
        type="button"
        className="absolute top-1.5 right-1.5 rounded p-0.5 text-muted-foreground hover:text-foreground"
        aria-label={shown ? t("secret.hide") : t("secret.show")}
        aria-pressed={shown}
        onClick={() => setShown((s) => !s)}
      >
        {shown ? <EyeOffIcon className="size-4" /> : <EyeIcon className="size-4" />}
      </button>
    </div>
  );
}
