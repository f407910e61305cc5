import { Menu as MenuPrimitive } from "@base-ui/react/menu";
import { cn } from "./cn";

/**
 * A menu of actions: arrow keys, Home and End move, typing jumps to an item by its text,
 * Enter chooses, Escape closes and gives focus back to the trigger.
 */
export const Menu = MenuPrimitive.Root;

export function MenuTrigger({
  className,
  ...props
}: Omit<MenuPrimitive.Trigger.Props, "className"> & { className?: string }) {
  return <MenuPrimitive.Trigger data-slot="menu-trigger" className={className} {...props} />;
}

/** The open menu, in a layer of its own beside its trigger, over the page. */
export function MenuContent({
  className,
  side = "bottom",
  align = "end",
  sideOffset = 4,
  ...props
}: Omit<MenuPrimitive.Popup.Props, "className"> &
  Pick<MenuPrimitive.Positioner.Props, "side" | "align" | "sideOffset"> & {
    className?: string;
  }) {
  return (
    <MenuPrimitive.Portal>
      <MenuPrimitive.Positioner
        side={side}
        align={align}
        sideOffset={sideOffset}
        className="isolate z-100 outline-none"
      >
        <MenuPrimitive.Popup
          data-slot="menu-content"
          className={cn(
            "glass-strong max-h-[min(280px,var(--available-height))] min-w-[190px] origin-(--transform-origin) overflow-y-auto overscroll-contain rounded-lg p-1.5 text-popover-foreground outline-none",
            className,
          )}
          {...props}
        />
      </MenuPrimitive.Positioner>
    </MenuPrimitive.Portal>
  );
}

export function MenuLabel({
  className,
  ...props
}: Omit<MenuPrimitive.GroupLabel.Props, "className"> & { className?: string }) {
  return (
    <MenuPrimitive.GroupLabel
      data-slot="menu-label"
      className={cn(
        "px-2 py-1 text-3xs font-semibold tracking-wider text-muted-foreground uppercase",
        className,
      )}
      {...props}
    />
  );
}

export const MenuGroup = MenuPrimitive.Group;

export function MenuItem({
  className,
  ...props
}: Omit<MenuPrimitive.Item.Props, "className"> & { className?: string }) {
  return (
    <MenuPrimitive.Item
      data-slot="menu-item"
      className={cn(
        "flex w-full cursor-default items-center gap-2 rounded-md px-2 py-1.5 text-left text-xs outline-none select-none data-disabled:opacity-50 data-highlighted:bg-surface/6",
        className,
      )}
      {...props}
    />
  );
}
