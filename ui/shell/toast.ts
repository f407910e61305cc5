import { useSyncExternalStore } from "react";

// Transient messages for the whole page. The store lives outside React so that the
// scheduler, the runner and other code outside components can raise toasts too.

export type ToastVariant = "success" | "error" | "info";

export interface ToastAction {
  label: string;
  onClick: () => void;
}

export interface ToastOptions {
  description?: string;
  action?: ToastAction;
}

export interface Toast extends ToastOptions {
  id: string;
  variant: ToastVariant;
  /** Already translated by the caller. */
  title: string;
}

type Listener = (toasts: readonly Toast[]) => void;

export const MAX_TOASTS = 6;
const LIFETIME_MS: Record<ToastVariant, number> = { success: 5000, info: 5000, error: 8000 };
const ACTION_LIFETIME_MS = 30_000;

let toasts: readonly Toast[] = [];
const listeners = new Set<Listener>();

function notify(): void {
  for (const listener of [...listeners]) listener(toasts);
}

function makeId(): string {
  return `t_${Date.now().toString(36)}_${Math.random().toString(36).slice(2, 7)}`;
}

export function pushToast(
  variant: ToastVariant,
  title: string,
  options: ToastOptions = {},
): string {
  const id = makeId();
  toasts = [{ id, variant, title, ...options }, ...toasts].slice(0, MAX_TOASTS);
  notify();
  const lifetime = options.action ? ACTION_LIFETIME_MS : LIFETIME_MS[variant];
  setTimeout(() => dismissToast(id), lifetime);
  return id;
}

export function dismissToast(id: string): void {
  toasts = toasts.filter((toast) => toast.id !== id);
  notify();
}

export const toast = {
  success: (title: string, options?: ToastOptions) => pushToast("success", title, options),
  error: (title: string, options?: ToastOptions) => pushToast("error", title, options),
  info: (title: string, options?: ToastOptions) => pushToast("info", title, options),
};

export function subscribeToasts(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function getToasts(): readonly Toast[] {
  return toasts;
}

export function useToasts(): readonly Toast[] {
  return useSyncExternalStore(subscribeToasts, getToasts, getToasts);
}
